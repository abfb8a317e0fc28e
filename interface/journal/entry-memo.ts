// What the browser derives from an entry on every keystroke (its times, its plain text, its
// search text) is remembered per entry object, checked against the fields it was made from.
// On top of that, each entry list gets an index: the same values for all its entries in flat
// columns, so that a query over decades of entries reads a few arrays instead of visiting ten
// thousand scattered objects. Entries are values: the store replaces an entry to change it, so
// the index follows the list and its entry objects, not their fields.

import { plainTextFromBody, plainWordsFromBody } from './body-text';
import type { Entry, QueryResult } from './records';
import { normaliseSearchText, trigramSet, trigramWords } from './search-text';

type SearchFields = Pick<Entry, 'title' | 'body' | 'moodIds' | 'topicIds' | 'journalId'>;

export interface EntryMemo {
  readonly entry: object;
  date: string | undefined;
  time: number;
  updatedAt: string | undefined;
  updatedTime: number;
  plainBody: string | undefined;
  plain: string;
  // The fields the search text was made from; the ids as one flat copy, moods then topics.
  searchTitle: string | undefined;
  searchBody: string | undefined;
  searchJournalId: string | undefined;
  searchIds: string[];
  searchMoodCount: number;
  search: string;
  trigrams: Uint32Array | undefined;
}

const memos = new WeakMap<object, EntryMemo>();

export function entryMemo(entry: object): EntryMemo {
  let memo = memos.get(entry);
  if (!memo) {
    // Every field from the start: memos that all share one shape keep property access fast.
    memo = {
      entry,
      date: undefined,
      time: Number.NaN,
      updatedAt: undefined,
      updatedTime: Number.NaN,
      plainBody: undefined,
      plain: '',
      searchTitle: undefined,
      searchBody: undefined,
      searchJournalId: undefined,
      searchIds: [],
      searchMoodCount: 0,
      search: '',
      trigrams: undefined,
    };
    memos.set(entry, memo);
  }
  return memo;
}

export function memoTime(memo: EntryMemo, entry: Pick<Entry, 'date'>): number {
  if (memo.date !== entry.date) {
    memo.date = entry.date;
    memo.time = Date.parse(entry.date);
  }
  return memo.time;
}

export function memoUpdatedTime(memo: EntryMemo, entry: Pick<Entry, 'updatedAt'>): number {
  if (memo.updatedAt !== entry.updatedAt) {
    memo.updatedAt = entry.updatedAt;
    memo.updatedTime = Date.parse(entry.updatedAt);
  }
  return memo.updatedTime;
}

export function memoPlain(memo: EntryMemo, entry: Pick<Entry, 'body'>): string {
  if (memo.plainBody !== entry.body) {
    memo.plainBody = entry.body;
    memo.plain = plainTextFromBody(entry.body);
  }
  return memo.plain;
}

function sameIds(
  memo: EntryMemo,
  moodIds: readonly string[],
  topicIds: readonly string[],
): boolean {
  const kept = memo.searchIds;
  const moodCount = memo.searchMoodCount;
  if (moodCount !== moodIds.length || kept.length !== moodCount + topicIds.length) return false;
  for (let index = 0; index < moodCount; index += 1) {
    if (kept[index] !== moodIds[index]) return false;
  }
  for (let index = 0; index < topicIds.length; index += 1) {
    if (kept[moodCount + index] !== topicIds[index]) return false;
  }
  return true;
}

/** Whether the memo's search text and pieces were made from the entry as it is. */
export function searchIsCurrent(memo: EntryMemo, entry: SearchFields): boolean {
  return (
    memo.trigrams !== undefined &&
    memo.searchTitle === entry.title &&
    memo.searchBody === entry.body &&
    memo.searchJournalId === entry.journalId &&
    sameIds(memo, entry.moodIds, entry.topicIds)
  );
}

/** Brings the memo's search text and pieces up to date with the entry. */
export function memoSearch(
  memo: EntryMemo,
  entry: SearchFields,
): EntryMemo & { trigrams: Uint32Array } {
  if (!searchIsCurrent(memo, entry)) {
    // Folding for search takes care of white space, so the body's words are enough; the plain
    // text itself is kept only for bodies already shown (excerpts), not for every entry searched.
    const words = memo.plainBody === entry.body ? memo.plain : plainWordsFromBody(entry.body);
    memo.search = normaliseSearchText(
      [entry.title, words, ...entry.moodIds, ...entry.topicIds, entry.journalId].join(' '),
    );
    memo.trigrams = trigramSet(memo.search);
    memo.searchTitle = entry.title;
    memo.searchBody = entry.body;
    memo.searchJournalId = entry.journalId;
    memo.searchIds = [...entry.moodIds, ...entry.topicIds];
    memo.searchMoodCount = entry.moodIds.length;
  }
  return memo as EntryMemo & { trigrams: Uint32Array };
}

/** The entry's date in milliseconds. */
export function entryTime(entry: Pick<Entry, 'date'>): number {
  return memoTime(entryMemo(entry), entry);
}

/** Flag bits of `ListIndex.flags`. */
export const privateFlag = 1;
export const lockedFlag = 2;
export const aiExcludedFlag = 4;

export interface SearchColumns {
  /** Each entry's search text. */
  texts: string[];
  /** Each entry's three-character piece set, `trigramWords` words per entry. */
  trigrams: Uint32Array;
}

export interface ListIndex {
  /** The entry objects the index was built from, position by position. */
  readonly entries: readonly Entry[];
  readonly times: Float64Array;
  readonly flags: Uint8Array;
  readonly journalIds: string[];
  /** Built at the first search. */
  search: SearchColumns | undefined;
  /** Store indexes in each sort order, and each index's place in that order. */
  readonly orders: Map<string, { order: Int32Array; places: Int32Array }>;
  /** Recent search texts and the store indexes (ascending) whose search text holds them. */
  readonly matches: Map<string, Int32Array>;
  /** Recent query results, most recent last, with what they were made from. */
  readonly results: KnownResult[];
}

/**
 * A query result remembered with its inputs: the search matches it was filtered from (the very
 * array, none without a search text) and the filters, sort and limit as one key.
 */
export interface KnownResult {
  readonly matches: Int32Array | undefined;
  readonly filters: string;
  readonly result: QueryResult;
}

const listIndexes = new WeakMap<readonly Entry[], ListIndex>();

function sameEntries(index: ListIndex, entries: readonly Entry[]): boolean {
  const known = index.entries;
  if (known.length !== entries.length) return false;
  for (let at = 0; at < entries.length; at += 1) if (known[at] !== entries[at]) return false;
  return true;
}

/** The index of `entries`, built when the list (or an entry object in it) is new. */
export function listIndex(entries: readonly Entry[]): ListIndex {
  const known = listIndexes.get(entries);
  if (known && sameEntries(known, entries)) return known;
  const count = entries.length;
  const times = new Float64Array(count);
  const flags = new Uint8Array(count);
  const journalIds = new Array<string>(count);
  for (let at = 0; at < count; at += 1) {
    const entry = entries[at]!;
    times[at] = memoTime(entryMemo(entry), entry);
    flags[at] =
      (entry.private ? privateFlag : 0) |
      (entry.locked ? lockedFlag : 0) |
      (entry.excludedFromAi ? aiExcludedFlag : 0);
    journalIds[at] = entry.journalId;
  }
  const index: ListIndex = {
    entries: [...entries],
    times,
    flags,
    journalIds,
    search: undefined,
    orders: new Map(),
    matches: new Map(),
    results: [],
  };
  listIndexes.set(entries, index);
  return index;
}

/** The search columns of a list: every entry's search text and pieces, taken from its memo. */
export function searchColumns(index: ListIndex): SearchColumns {
  if (index.search) return index.search;
  const { entries } = index;
  const texts = new Array<string>(entries.length);
  const trigrams = new Uint32Array(entries.length * trigramWords);
  for (let at = 0; at < entries.length; at += 1) {
    const entry = entries[at]!;
    const memo = memoSearch(entryMemo(entry), entry);
    texts[at] = memo.search;
    trigrams.set(memo.trigrams, at * trigramWords);
  }
  index.search = { texts, trigrams };
  return index.search;
}

// A query's result list carries the times of its entries, so that grouping and drawing the
// result reads them from one array instead of looking up every entry's memo again.
const resultTimes = new WeakMap<readonly Entry[], { entries: Entry[]; times: Float64Array }>();

export function rememberTimes(list: readonly Entry[], times: Float64Array): void {
  resultTimes.set(list, { entries: [...list], times });
}

/** The time of every entry of `list`, from what its query remembered or worked out now. */
export function timesOf(list: readonly Entry[]): Float64Array {
  const known = resultTimes.get(list);
  if (known && known.entries.length === list.length) {
    let same = true;
    for (let at = 0; at < list.length && same; at += 1) same = known.entries[at] === list[at];
    if (same) return known.times;
  }
  const times = new Float64Array(list.length);
  for (let at = 0; at < list.length; at += 1) times[at] = entryTime(list[at]!);
  return times;
}
