// Reading and writing the journal and entry lists.

import { readStoredJson, storageKeys, writeStoredJson } from '../../foundation';
import { builtInJournals } from '../built-in-journals';
import type { JournalLists } from '../journals';
import { normaliseEntries, normaliseJournals } from '../normalise';
import type { Entry, Journal } from '../records';

/**
 * The stored journals (the built-in list when there are none) and entries (`fallbackEntries`
 * when storage holds no entries value at all), normalised. Entries stored without a journal get
 * the default journal.
 */
export function loadJournalData(
  fallbackEntries: readonly Entry[] = [],
  now: Date = new Date(),
): JournalLists {
  const journals = normaliseJournals(readStoredJson(storageKeys.journals, builtInJournals()), now);
  const entries = normaliseEntries(
    readStoredJson(storageKeys.entries, fallbackEntries),
    journals,
    now,
  );
  return { journals, entries };
}

export function writeJournals(journals: readonly Journal[]): void {
  writeStoredJson(storageKeys.journals, journals);
}

export function writeEntries(entries: readonly Entry[]): void {
  writeStoredJson(storageKeys.entries, entries);
}
