// Reading and writing the journal and entry lists.

import { readStoredJson, readStoredText, storageKeys, writeStoredJson } from '../../foundation';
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
  return readJournalData(fallbackEntries, now).lists;
}

export interface JournalDataRead {
  lists: JournalLists;
  /** Whether storage holds the list already exactly as normalised: writing it would change nothing. */
  stored: { journals: boolean; entries: boolean };
}

// Stands for "nothing stored" among the values a stored JSON text can have.
const absent = Symbol('absent');

/** Whether storage holds text under `key` (that did not parse, when read as absent). */
const unreadable = (key: string) => (readStoredText(key) ?? '') !== '';

/** `loadJournalData`, telling also which list storage already holds in its normalised form. */
export function readJournalData(
  fallbackEntries: readonly Entry[] = [],
  now: Date = new Date(),
): JournalDataRead {
  const storedJournals = readStoredJson(storageKeys.journals, absent);
  const journals = normaliseJournals(
    storedJournals === absent ? builtInJournals() : storedJournals,
    now,
  );
  const storedEntries = readStoredJson(storageKeys.entries, absent);
  // A list whose text does not parse is not "nothing stored": it gets no samples, and nothing
  // is written over it at the start.
  const unreadableEntries = storedEntries === absent && unreadable(storageKeys.entries);
  const entries = normaliseEntries(
    storedEntries === absent ? (unreadableEntries ? [] : fallbackEntries) : storedEntries,
    journals,
    now,
  );
  return {
    lists: { journals, entries },
    stored: {
      journals:
        storedJournals === absent
          ? unreadable(storageKeys.journals)
          : sameJson(storedJournals, journals),
      entries: unreadableEntries || (storedEntries !== absent && sameJson(storedEntries, entries)),
    },
  };
}

/** Whether two values would be written as the same JSON text (members in the same order). */
export function sameJson(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) {
    const other = b as unknown[];
    if (a.length !== other.length) return false;
    for (let at = 0; at < a.length; at += 1) {
      // JSON writes a missing element as null, as it does undefined.
      if (!sameJson(a[at] ?? null, other[at] ?? null)) return false;
    }
    return true;
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const leftKeys = Object.keys(left);
  const rightKeys = Object.keys(right);
  // Members whose value is undefined are not written.
  let i = 0;
  let j = 0;
  for (;;) {
    while (i < leftKeys.length && left[leftKeys[i]!] === undefined) i += 1;
    while (j < rightKeys.length && right[rightKeys[j]!] === undefined) j += 1;
    if (i === leftKeys.length || j === rightKeys.length) {
      return i === leftKeys.length && j === rightKeys.length;
    }
    const key = leftKeys[i]!;
    if (key !== rightKeys[j] || !sameJson(left[key], right[key])) return false;
    i += 1;
    j += 1;
  }
}

export function writeJournals(journals: readonly Journal[]): void {
  writeStoredJson(storageKeys.journals, journals);
}

export function writeEntries(entries: readonly Entry[]): void {
  writeStoredJson(storageKeys.entries, entries);
}
