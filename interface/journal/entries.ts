// Creating and changing entries. The store puts the results into its list.

import { createId } from './ids';
import { normaliseEntry } from './normalise';
import type { Entry, NewEntryFields } from './records';

/** A new entry from the editor's fields, repaired like a stored one. */
export function createEntry(
  fields: NewEntryFields,
  fallbackJournal: string,
  now: Date = new Date(),
): Entry {
  const nowIso = now.toISOString();
  const createdAt = fields.createdAt ?? nowIso;
  return normaliseEntry(
    {
      ...fields,
      id: createId('e'),
      moodIds: [...fields.moodIds],
      topicIds: [...fields.topicIds],
      createdAt,
      updatedAt: fields.updatedAt ?? fields.createdAt ?? nowIso,
      private: fields.private ?? false,
      locked: fields.locked ?? false,
      excludedFromAi: fields.excludedFromAi ?? false,
    },
    fallbackJournal,
    now,
  );
}

/**
 * The stored entry with `changes` laid over it. Its id and creation time never change, its
 * update time becomes now, and a bad journal id falls back to the one it had.
 */
export function updateEntryFields(
  stored: Entry,
  changes: Partial<Entry>,
  now: Date = new Date(),
): Entry {
  return normaliseEntry(
    {
      ...stored,
      ...changes,
      id: stored.id,
      createdAt: stored.createdAt,
      updatedAt: now.toISOString(),
    },
    stored.journalId,
    now,
  );
}

/** Every entry of one journal moved to another, each with a new update time. */
export function moveEntries(
  entries: readonly Entry[],
  fromJournalId: string,
  toJournalId: string,
  now: Date = new Date(),
): Entry[] {
  const updatedAt = now.toISOString();
  return entries.map((entry) =>
    entry.journalId === fromJournalId ? { ...entry, journalId: toJournalId, updatedAt } : entry,
  );
}
