// The AI Chat card's choices, in the interface language.

import {
  promptPresets,
  type ChatScope,
  type CloudConsentMode,
  type PromptPresetId,
} from '../../../ai';
import type { Language } from '../../../ui';
import { chatCardStrings } from './strings';

/** The scopes the card offers, in this order. */
const offeredScopes = ['last30Days', 'last7Days', 'relevant', 'noJournalContext'] as const;

export function chatScopeOptions(
  language: Language = 'en',
): { value: ChatScope; label: string; description: string }[] {
  const { scopes } = chatCardStrings.tableIn(language);
  return offeredScopes.map((value) => ({ value, ...scopes[value] }));
}

/** What the chosen scope is for; a stored default the card does not offer is named as the chat names it. */
export function chatScopeDescription(scope: ChatScope, language: Language = 'en'): string {
  const texts = chatCardStrings.tableIn(language);
  if (scope === 'dateRange') return texts.selectedDates;
  return (offeredScopes as readonly string[]).includes(scope)
    ? texts.scopes[scope as (typeof offeredScopes)[number]].description
    : scope;
}

export function presetOptions(
  language: Language = 'en',
): { value: PromptPresetId; label: string }[] {
  const { presets } = chatCardStrings.tableIn(language);
  return promptPresets.map((preset) => ({ value: preset.id, label: presets[preset.id].label }));
}

export function presetDescription(presetId: PromptPresetId, language: Language = 'en'): string {
  const { presets } = chatCardStrings.tableIn(language);
  return (presets[presetId] ?? presets.custom).description;
}

export function consentOptions(
  language: Language = 'en',
): { value: CloudConsentMode; label: string }[] {
  const { consent } = chatCardStrings.tableIn(language);
  return [
    { value: 'perSession', label: consent.perSession },
    { value: 'everyMessage', label: consent.everyMessage },
  ];
}

/** The share of the limit used, in whole percent, at most 100. */
export function usedShare(used: number, limit: number): number {
  return Math.min(100, Math.round((used / limit) * 100));
}

/** The comfort-limit field's text as a number: an emptied field counts as 1. */
export function limitFromField(text: string): number {
  return text === '' ? 1 : Number(text);
}
