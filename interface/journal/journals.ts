// Creating, changing and removing journals. The store puts the results into its lists.

import { moveEntries } from './entries';
import { createId } from './ids';
import { normaliseJournals } from './normalise';
import type { Entry, Journal, NewJournalFields } from './records';

/** A new user journal. */
export function createJournal(fields: NewJournalFields, now: Date = new Date()): Journal {
  return {
    id: createId('j'),
    name: fields.name,
    color: fields.color,
    ...(fields.description !== undefined ? { description: fields.description } : {}),
    autoRule: { ...fields.autoRule },
    createdAt: now.toISOString(),
  };
}

/**
 * The list with the named fields of one journal replaced; its id stays. Changes that would make
 * the journal unusable (an empty name, a broken rule) are refused rather than letting the
 * journal drop out of the list with its entries still filed in it. An unchanged list is
 * returned as it came.
 */
export function updateJournalIn(
  journals: Journal[],
  id: string,
  changes: Partial<Journal>,
  now: Date = new Date(),
): Journal[] {
  if (!journals.some((journal) => journal.id === id)) return journals;
  const updated = normaliseJournals(
    journals.map((journal) => (journal.id === id ? { ...journal, ...changes, id } : journal)),
    now,
  );
  return updated.some((journal) => journal.id === id) ? updated : journals;
}

export interface JournalLists {
  journals: Journal[];
  entries: Entry[];
}

/**
 * Removes a journal after moving its entries to the target journal. A default journal is never
 * removed, and nothing happens when either journal does not exist or they are the same one
 * (the entries would be left in a journal that is gone).
 */
export function deleteJournalFrom(
  lists: JournalLists,
  id: string,
  targetId: string,
  now: Date = new Date(),
): JournalLists {
  const journal = lists.journals.find((item) => item.id === id);
  const targetExists = lists.journals.some((item) => item.id === targetId);
  if (!journal || journal.isDefault || !targetExists || targetId === id) return lists;
  return {
    journals: normaliseJournals(
      lists.journals.filter((item) => item.id !== id),
      now,
    ),
    entries: moveEntries(lists.entries, id, targetId, now),
  };
}
