// The AI Chat card's choices and texts.

import {
  promptPresets,
  type ChatScope,
  type CloudConsentMode,
  type PromptPresetId,
} from '../../../ai';

export const chatScopeOptions: readonly { value: ChatScope; label: string; description: string }[] =
  [
    {
      value: 'last30Days',
      label: 'Past month',
      description: 'A good default for personal patterns without sending too much.',
    },
    {
      value: 'last7Days',
      label: 'Past week',
      description: 'Best for weekly reflections and recent events.',
    },
    {
      value: 'relevant',
      label: 'Relevant entries',
      description: 'Searches approved entries for context related to your message.',
    },
    {
      value: 'noJournalContext',
      label: 'No journal',
      description: 'Chat without journal context unless you change it.',
    },
  ];

/** A stored default the card does not offer is named as the chat names it. */
const otherScopeNames: Partial<Record<ChatScope, string>> = { dateRange: 'Selected dates' };

export function chatScopeDescription(scope: ChatScope): string {
  return (
    chatScopeOptions.find((option) => option.value === scope)?.description ??
    otherScopeNames[scope] ??
    scope
  );
}

export function presetDescription(presetId: PromptPresetId): string {
  return (
    promptPresets.find((preset) => preset.id === presetId)?.description ??
    'Use the instruction written below.'
  );
}

export const consentOptions: readonly { value: CloudConsentMode; label: string }[] = [
  { value: 'perSession', label: 'Approve once per chat' },
  { value: 'everyMessage', label: 'Ask every message' },
];

export const chatCardTexts = {
  title: 'AI Chat',
  intro: 'Defaults for talking with Tamsel. You can still change context inside each chat.',
  thisMonth: 'This month',
  defaultContext: 'Default journal context',
  defaultStyle: 'Default reflection style',
  promptIncluded: 'Prompt included',
  customInstruction: 'Custom instruction',
  customPlaceholder:
    'Tell Tamsel how to respond. For example: be brief, ask one question, focus on patterns over time.',
  cloudApproval: 'Cloud approval',
  cloudApprovalLine:
    'Once per chat keeps conversation smooth while still making cloud use explicit.',
  limit: 'Monthly token comfort limit',
  limitLine: 'Quenby pauses chat requests that would pass this comfort limit.',
} as const;

/** The share of the limit used, in whole percent, at most 100. */
export function usedShare(used: number, limit: number): number {
  return Math.min(100, Math.round((used / limit) * 100));
}

/** The comfort-limit field's text as a number: an emptied field counts as 1. */
export function limitFromField(text: string): number {
  return text === '' ? 1 : Number(text);
}
