// What the browser derives from an entry on every keystroke (its times, its plain text, its
// search text) is remembered per entry object. Each remembered value is checked against the
// fields it was made from before use, so an entry changed in place is worked out again and
// results stay exact.

import { plainTextFromBody } from './body-text';
import type { Entry } from './records';
import { normaliseSearchText, trigramSet } from './search-text';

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

// The store hands the same list to every query while the user types: remembering the memo of
// each position saves a lookup per entry per keystroke.
const listMemos = new WeakMap<readonly object[], EntryMemo[]>();

/** Memos aligned with `entries`; take each with `memoAt`. */
export function memosOfList(entries: readonly object[]): EntryMemo[] {
  let list = listMemos.get(entries);
  if (!list) {
    list = [];
    listMemos.set(entries, list);
  }
  return list;
}

export function memoAt(list: EntryMemo[], entries: readonly object[], index: number): EntryMemo {
  const entry = entries[index]!;
  const memo = list[index];
  if (memo !== undefined && memo.entry === entry) return memo;
  return (list[index] = entryMemo(entry));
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

/** Brings the memo's search text and pieces up to date with the entry. */
export function memoSearch(
  memo: EntryMemo,
  entry: SearchFields,
): EntryMemo & { trigrams: Uint32Array } {
  if (
    memo.trigrams === undefined ||
    memo.searchTitle !== entry.title ||
    memo.searchBody !== entry.body ||
    memo.searchJournalId !== entry.journalId ||
    !sameIds(memo, entry.moodIds, entry.topicIds)
  ) {
    memo.search = normaliseSearchText(
      [
        entry.title,
        memoPlain(memo, entry),
        ...entry.moodIds,
        ...entry.topicIds,
        entry.journalId,
      ].join(' '),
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
