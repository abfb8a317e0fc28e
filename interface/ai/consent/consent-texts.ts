// What the consent dialog says about a draft, built from the draft alone.

import type { AiRequestDraft } from '../context';

/** `session`: one approval covers the rest of a chat; `single`: this request only. */
export type ConsentMode = 'single' | 'session';

export const consentTexts = {
  sessionTitle: 'Use cloud for this chat?',
  singleTitle: 'Send this to your cloud provider?',
  notInBackground: 'AI is not reading your journal in the background.',
  sessionDescription:
    'If you approve, Tamsel can keep using your selected chat context with this provider until you start a new chat.',
  singleDescription: 'Only the text below will be sent if you approve this request.',
  sessionClosing:
    'Future messages in this chat will use the same provider and current context setting without asking again.',
  singleClosing: 'Only the text below will be sent.',
  useLocal: 'Use local instead',
  cancel: 'Cancel',
  allowForChat: 'Allow for this chat',
  sendOnce: 'Send once',
  approvedTextLabel: 'The text that will be sent',
} as const;

function items(count: number): string {
  return `${count} ${count === 1 ? 'item' : 'items'}`;
}

export function consentTitle(mode: ConsentMode): string {
  return mode === 'session' ? consentTexts.sessionTitle : consentTexts.singleTitle;
}

export function consentDescription(mode: ConsentMode): string {
  return `${consentTexts.notInBackground} ${
    mode === 'session' ? consentTexts.sessionDescription : consentTexts.singleDescription
  }`;
}

export interface ConsentTile {
  label: string;
  value: string;
}

export function consentTiles(draft: AiRequestDraft): ConsentTile[] {
  return [
    { label: 'Provider', value: draft.providerLabel || 'Cloud' },
    { label: 'Context', value: items(draft.context.length) },
    { label: 'Estimate', value: `~${draft.contextBudget.estimatedTokens} tokens` },
    { label: 'Excluded', value: items(draft.excludedContext.length) },
  ];
}

export function consentSummary(draft: AiRequestDraft, mode: ConsentMode): string {
  const budget = draft.contextBudget;
  const parts = [`Included ${budget.includedCount} of ${budget.eligibleCount} eligible entries.`];
  if (budget.skippedForBudgetCount > 0) {
    parts.push(`${budget.skippedForBudgetCount} more stayed out to keep the request small.`);
  }
  if (budget.truncatedCount > 0) {
    const was = budget.truncatedCount === 1 ? 'entry was' : 'entries were';
    parts.push(`${budget.truncatedCount} ${was} shortened into excerpts.`);
  }
  parts.push(mode === 'session' ? consentTexts.sessionClosing : consentTexts.singleClosing);
  return parts.join(' ');
}

export function confirmLabel(mode: ConsentMode): string {
  return mode === 'session' ? consentTexts.allowForChat : consentTexts.sendOnce;
}
