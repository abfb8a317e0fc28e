// Journal entries as the selection sees them.

import type { Entry } from '../../journal';
import { contextImageLabel, labelledPlainText, readsAsJournalPlainText } from './plain-text';
import type { ContextEntry } from './types';

// Entries are values: the store replaces an entry to change it. The context entry of an entry
// object is kept, so later requests reuse it and what the selection worked out for it; the
// fields are still compared, in case an entry object was changed in place.
const madeFrom = new WeakMap<Entry, { entry: ContextEntry; body: string; date: string }>();

// Context entries whose body is the journal's own plain text of the entry (no pictures).
const journalText = new WeakSet<ContextEntry>();

/** Whether the entry's body reads as the journal's plain text of it (its body has no media). */
export function readsLikeJournalText(entry: ContextEntry): boolean {
  return journalText.has(entry);
}

function sameSource(
  known: { entry: ContextEntry; body: string; date: string },
  entry: Entry,
): boolean {
  const made = known.entry;
  return (
    known.body === entry.body &&
    known.date === entry.date &&
    made.id === entry.id &&
    made.title === entry.title &&
    made.journalId === entry.journalId &&
    made.tags === entry.topicIds &&
    made.private === entry.private &&
    made.locked === entry.locked &&
    made.excludedFromAi === entry.excludedFromAi &&
    made.createdAt === (entry.createdAt || entry.date)
  );
}

/** The context entry of a journal entry, as it stands now. */
export function contextEntryOf(entry: Entry): ContextEntry {
  const known = madeFrom.get(entry);
  if (known && sameSource(known, entry)) return known.entry;
  const made: ContextEntry = {
    id: entry.id,
    title: entry.title,
    body: labelledPlainText(entry, contextImageLabel),
    createdAt: entry.createdAt || entry.date,
    journalId: entry.journalId,
    tags: entry.topicIds,
    private: entry.private === true,
    locked: entry.locked === true,
    excludedFromAi: entry.excludedFromAi === true,
  };
  madeFrom.set(entry, { entry: made, body: entry.body, date: entry.date });
  if (readsAsJournalPlainText(entry)) journalText.add(made);
  return made;
}
