// What consent does to a draft: approving it, or turning it into a local request instead.

import { newDraftId, type AiRequestDraft } from '../context';
import type { LocalProviderProfile } from '../prefs';

/** A draft waiting for cloud consent becomes ready; any other draft stays as it is. */
export function approveDraft(draft: AiRequestDraft): AiRequestDraft {
  if (draft.status !== 'needs-cloud-confirmation') return draft;
  const { consentReason: _reason, ...rest } = draft;
  return { ...rest, status: 'ready' };
}

/**
 * The same request for the local profile: a new draft id (it is a request of its own), ready,
 * with every warning about the cloud left out. Prompt and context stay as they were.
 */
export function localCopyOfDraft(
  draft: AiRequestDraft,
  localProfile: Pick<LocalProviderProfile, 'label'>,
): AiRequestDraft {
  const { consentReason: _reason, ...rest } = draft;
  return {
    ...rest,
    id: newDraftId(),
    mode: 'localOnly',
    providerKind: 'local',
    providerLabel: localProfile.label,
    status: 'ready',
    warnings: draft.warnings.filter((warning) => !warning.toLowerCase().includes('cloud')),
  };
}
