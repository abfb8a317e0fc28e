// What the consent dialog says about a draft, built from the draft alone.

import { formatNumber, type Language } from '../../ui';
import type { AiRequestDraft } from '../context';
import { consentStrings } from './strings';

/** `session`: one approval covers the rest of a chat; `single`: this request only. */
export type ConsentMode = 'single' | 'session';

export function consentTitle(mode: ConsentMode, language: Language = 'en'): string {
  return consentStrings.textIn(language).t(mode === 'session' ? 'sessionTitle' : 'singleTitle');
}

export function consentDescription(mode: ConsentMode, language: Language = 'en'): string {
  const { t } = consentStrings.textIn(language);
  return `${t('notInBackground')} ${t(
    mode === 'session' ? 'sessionDescription' : 'singleDescription',
  )}`;
}

export interface ConsentTile {
  label: string;
  value: string;
}

export function consentTiles(draft: AiRequestDraft, language: Language = 'en'): ConsentTile[] {
  const { t, plural } = consentStrings.textIn(language);
  return [
    { label: t('tiles.provider'), value: draft.providerLabel || t('cloud') },
    { label: t('tiles.context'), value: plural('items', draft.context.length) },
    {
      label: t('tiles.estimate'),
      value: t('tokens', { tokens: formatNumber(language, draft.contextBudget.estimatedTokens) }),
    },
    { label: t('tiles.excluded'), value: plural('items', draft.excludedContext.length) },
  ];
}

export function consentSummary(
  draft: AiRequestDraft,
  mode: ConsentMode,
  language: Language = 'en',
): string {
  const { t, plural } = consentStrings.textIn(language);
  const budget = draft.contextBudget;
  const parts = [
    t('included', {
      included: formatNumber(language, budget.includedCount),
      eligible: formatNumber(language, budget.eligibleCount),
    }),
  ];
  if (budget.skippedForBudgetCount > 0) {
    parts.push(plural('skipped', budget.skippedForBudgetCount));
  }
  if (budget.truncatedCount > 0) parts.push(plural('shortened', budget.truncatedCount));
  parts.push(t(mode === 'session' ? 'sessionClosing' : 'singleClosing'));
  return parts.join(' ');
}

export function confirmLabel(mode: ConsentMode, language: Language = 'en'): string {
  return consentStrings.textIn(language).t(mode === 'session' ? 'allowForChat' : 'sendOnce');
}
