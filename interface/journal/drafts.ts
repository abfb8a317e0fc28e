// Drafts: the new-entry screen's unfinished writing. The list is kept newest first.

import { bodyHasContent } from './body-text';
import { createId } from './ids';
import { normaliseDraft } from './normalise';
import type { DraftFields, EntryDraft } from './records';

export interface SavedDraft {
  draft: EntryDraft;
  drafts: EntryDraft[];
}

/**
 * Lays `fields` over the draft with id `id` (or starts a new one) and puts the result first in
 * the list, with any other draft of the same id removed.
 */
export function putDraft(
  drafts: readonly EntryDraft[],
  fields: DraftFields,
  id: string | undefined,
  now: Date = new Date(),
): SavedDraft {
  const existing = id === undefined ? undefined : drafts.find((draft) => draft.id === id);
  const draft = normaliseDraft(
    {
      ...existing,
      ...fields,
      id: existing?.id ?? id ?? createId('draft'),
      createdAt: existing?.createdAt ?? now.toISOString(),
      updatedAt: now.toISOString(),
    },
    now,
  );
  return { draft, drafts: [draft, ...drafts.filter((other) => other.id !== draft.id)] };
}

/** The list without the draft of that id. */
export function withoutDraft(drafts: readonly EntryDraft[], id: string): EntryDraft[] {
  return drafts.filter((draft) => draft.id !== id);
}

/** Whether a draft holds anything worth keeping: a changed date alone is not enough. */
export function isMeaningfulDraft(
  draft: Pick<EntryDraft, 'title' | 'body' | 'moodIds' | 'topicIds'> & {
    journalId?: string | undefined;
  },
): boolean {
  return (
    draft.title.trim() !== '' ||
    bodyHasContent(draft.body) ||
    draft.moodIds.length > 0 ||
    draft.topicIds.length > 0 ||
    Boolean(draft.journalId)
  );
}
