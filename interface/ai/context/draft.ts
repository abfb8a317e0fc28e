// Building an AI request draft: the selection, the consent status and the warnings.

import { queryTerms } from './query-terms';
import { newDraftId } from './ids';
import type { PreparedEntries } from './prepared';
import { selectContext, type TermScreen } from './selection';
import type {
  AiPermission,
  AiRequestDraft,
  DraftStatus,
  ContextEntry,
  ProviderKind,
  SelectionPolicy,
} from './types';

export const draftTexts = {
  off: 'This AI feature is off.',
  needsProviderChoice: 'Choose local or cloud before this feature runs.',
  needsCloudConfirmation:
    'Only the text shown in this draft should be sent to the selected cloud provider.',
  privateWarning: 'Private entries are excluded from AI.',
  lockedWarning: 'Locked entries are excluded from AI.',
  excludedWarning: 'Entries marked as excluded are not used.',
  limitedWarning: 'AI context is limited to the most relevant excerpts to save tokens.',
  timeWindowWarning: 'This request uses a recent time window inferred from your message.',
  cloudWarning: 'Cloud requests require confirmation first.',
} as const;

export interface DraftInput {
  permission: AiPermission;
  /** The prompt text. */
  prompt: string;
  /** What entries are scored against: the message for chat, the prompt for nudges. */
  queryText: string;
  entries: readonly ContextEntry[] | PreparedEntries;
  /** The provider kind the user chose, used when the permission asks every time. */
  selectedProviderKind?: ProviderKind;
  providerLabel?: string;
  policy?: Partial<SelectionPolicy>;
  now?: Date;
  termScreen?: TermScreen;
}

function providerKindOf(
  permission: AiPermission,
  selected: ProviderKind | undefined,
): ProviderKind | undefined {
  switch (permission.mode) {
    case 'localOnly':
      return 'local';
    case 'cloudWithConfirmation':
      return 'cloud';
    case 'askEveryTime':
      return selected;
    default:
      return undefined;
  }
}

function statusOf(
  permission: AiPermission,
  kind: ProviderKind | undefined,
): { status: DraftStatus; consentReason?: string } {
  if (permission.mode === 'off') return { status: 'blocked', consentReason: draftTexts.off };
  if (!kind)
    return { status: 'needs-provider-choice', consentReason: draftTexts.needsProviderChoice };
  if (kind === 'cloud') {
    return {
      status: 'needs-cloud-confirmation',
      consentReason: draftTexts.needsCloudConfirmation,
    };
  }
  return { status: 'ready' };
}

/** Selects the context for a request and wraps it, with its status, into a draft. */
export function buildDraft(input: DraftInput): AiRequestDraft {
  const now = input.now ?? new Date();
  const providerKind = providerKindOf(input.permission, input.selectedProviderKind);
  const selection = selectContext(input.entries, queryTerms(input.queryText), input.policy, {
    prompt: input.prompt,
    now,
    termScreen: input.termScreen,
  });
  const { contextBudget, excludedContext } = selection;
  const reasons = new Set(excludedContext.map((item) => item.reason));
  const warnings: string[] = [];
  if (reasons.has('private')) warnings.push(draftTexts.privateWarning);
  if (reasons.has('locked')) warnings.push(draftTexts.lockedWarning);
  if (reasons.has('excluded')) warnings.push(draftTexts.excludedWarning);
  if (contextBudget.includedCount < contextBudget.eligibleCount) {
    warnings.push(draftTexts.limitedWarning);
  }
  if (contextBudget.timeWindowDays !== undefined) warnings.push(draftTexts.timeWindowWarning);
  if (providerKind === 'cloud') warnings.push(draftTexts.cloudWarning);
  const { status, consentReason } = statusOf(input.permission, providerKind);
  return {
    id: newDraftId(),
    featureId: input.permission.featureId,
    createdAt: now.toISOString(),
    prompt: input.prompt,
    mode: input.permission.mode,
    ...(providerKind ? { providerKind } : {}),
    ...(input.providerLabel !== undefined ? { providerLabel: input.providerLabel } : {}),
    status,
    context: selection.context,
    excludedContext,
    contextBudget,
    warnings,
    ...(consentReason ? { consentReason } : {}),
  };
}
