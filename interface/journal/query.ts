// The journal browser's query: filters, counts, sorting and a limit over the entry list.

import { endOfLocalDay, isCalendarDateText, parseCalendarDate } from './dates';
import { memoAt, memosOfList, memoTime, memoUpdatedTime, type EntryMemo } from './entry-memo';
import type {
  Entry,
  QueryAiAccess,
  QueryLockState,
  QueryOptions,
  QueryResult,
  QuerySort,
  QueryVisibility,
} from './records';
import { searchMatcher } from './search';
import { normaliseSearchText } from './search-text';

export interface NormalisedQuery {
  text: string;
  journalId: string;
  moodIds: string[];
  topicIds: string[];
  /** Bounds in milliseconds, both inclusive. */
  from: number | undefined;
  to: number | undefined;
  visibility: QueryVisibility;
  aiAccess: QueryAiAccess;
  locked: QueryLockState;
  sort: QuerySort;
  limit: number | undefined;
}

function cleanIds(ids: unknown): string[] {
  if (!Array.isArray(ids)) return [];
  const kept: string[] = [];
  for (const id of ids) {
    if (typeof id !== 'string') continue;
    const trimmed = id.trim();
    if (trimmed && !kept.includes(trimmed)) kept.push(trimmed);
  }
  return kept;
}

// A calendar-date text stands for the whole local day; a date value for `to` is extended to the
// end of its local day.
function dateBound(value: unknown, end: boolean): number | undefined {
  let date: Date | undefined;
  if (value instanceof Date) {
    date = value;
  } else if (typeof value === 'string') {
    // A calendar-date text that names no real day (2026-02-31) is not read as some other day.
    date = isCalendarDateText(value) ? parseCalendarDate(value) : new Date(Date.parse(value));
  }
  if (!date || Number.isNaN(date.getTime())) return undefined;
  return end ? endOfLocalDay(date).getTime() : date.getTime();
}

function oneOf<T extends string>(value: unknown, allowed: readonly T[], fallback: T): T {
  return allowed.includes(value as T) ? (value as T) : fallback;
}

export function normaliseQueryOptions(options: QueryOptions = {}): NormalisedQuery {
  const { limit } = options;
  return {
    text: typeof options.text === 'string' ? normaliseSearchText(options.text) : '',
    journalId: typeof options.journalId === 'string' ? options.journalId : 'all',
    moodIds: cleanIds(options.moodIds),
    topicIds: cleanIds(options.topicIds),
    from: dateBound(options.dateFrom, false),
    to: dateBound(options.dateTo, true),
    visibility: oneOf(options.visibility, ['all', 'private', 'notPrivate'], 'all'),
    aiAccess: oneOf(options.aiAccess, ['all', 'included', 'excluded'], 'all'),
    locked: oneOf(options.locked, ['all', 'locked', 'unlocked'], 'all'),
    sort: oneOf(options.sort, ['newest', 'oldest', 'updatedNewest', 'title'], 'newest'),
    limit: typeof limit === 'number' && limit > 0 ? limit : undefined,
  };
}

function carriesAll(carried: readonly string[], wanted: readonly string[]): boolean {
  for (const id of wanted) {
    if (!carried.includes(id)) return false;
  }
  return true;
}

function passesFilters(entry: Entry, time: number, query: NormalisedQuery): boolean {
  if (query.journalId !== 'all' && entry.journalId !== query.journalId) return false;
  if (!carriesAll(entry.moodIds, query.moodIds) || !carriesAll(entry.topicIds, query.topicIds)) {
    return false;
  }
  if (query.from !== undefined && time < query.from) return false;
  if (query.to !== undefined && time > query.to) return false;
  if (query.visibility === 'private' && !entry.private) return false;
  if (query.visibility === 'notPrivate' && entry.private) return false;
  if (query.aiAccess === 'included' && entry.excludedFromAi) return false;
  if (query.aiAccess === 'excluded' && !entry.excludedFromAi) return false;
  if (query.locked === 'locked' && !entry.locked) return false;
  if (query.locked === 'unlocked' && entry.locked) return false;
  return true;
}

function tally(counts: Map<string, number>, ids: readonly string[]): void {
  for (let index = 0; index < ids.length; index += 1) {
    const id = ids[index]!;
    // An id listed twice on one entry is still one entry.
    if (ids.indexOf(id) === index) counts.set(id, (counts.get(id) ?? 0) + 1);
  }
}

function tallyObject(counts: Map<string, number>): Record<string, number> {
  // No prototype: ids such as "constructor" must read as their own count.
  const object = Object.create(null) as Record<string, number>;
  for (const [id, count] of counts) object[id] = count;
  return object;
}

/** The title lists show and sort by: an empty title reads "Untitled". */
export function displayTitle(title: string): string {
  return title.trim() === '' ? 'Untitled' : title;
}

let titleCollator: Intl.Collator | undefined;

// Comparing titles with the collator is slow enough to show on every keystroke over thousands
// of entries, so each list keeps the collation rank of every title it holds; sorting then
// compares numbers. Titles that compare equal share a rank, so they keep store order.
const titleRankMemos = new WeakMap<readonly Entry[], Map<string, number>>();

function titleRanks(entries: readonly Entry[]): Map<string, number> {
  titleCollator ??= new Intl.Collator();
  const collator = titleCollator;
  const titles = [...new Set(entries.map((entry) => displayTitle(entry.title)))].sort(
    collator.compare,
  );
  const ranks = new Map<string, number>();
  let rank = 0;
  titles.forEach((title, index) => {
    if (index > 0 && collator.compare(titles[index - 1]!, title) !== 0) rank += 1;
    ranks.set(title, rank);
  });
  titleRankMemos.set(entries, ranks);
  return ranks;
}

function sortKeys(
  entries: readonly Entry[],
  passed: number[],
  times: Float64Array,
  memos: EntryMemo[],
  sort: QuerySort,
): Float64Array {
  const keys = new Float64Array(entries.length);
  switch (sort) {
    case 'oldest':
      for (const index of passed) keys[index] = times[index]!;
      return keys;
    case 'updatedNewest':
      for (const index of passed) keys[index] = -memoUpdatedTime(memos[index]!, entries[index]!);
      return keys;
    case 'title': {
      let ranks = titleRankMemos.get(entries) ?? titleRanks(entries);
      if (passed.some((index) => !ranks.has(displayTitle(entries[index]!.title)))) {
        // A title changed in place since the ranks were taken.
        ranks = titleRanks(entries);
      }
      for (const index of passed) keys[index] = ranks.get(displayTitle(entries[index]!.title))!;
      return keys;
    }
    default:
      for (const index of passed) keys[index] = -times[index]!;
      return keys;
  }
}

/** Filters, counts, sorts and limits `entries`; the list itself is left as it is. */
export function queryEntries(entries: readonly Entry[], options: QueryOptions = {}): QueryResult {
  const query = normaliseQueryOptions(options);
  const search = query.text === '' ? undefined : searchMatcher(query.text);
  const memos = memosOfList(entries);
  const times = new Float64Array(entries.length);
  const passed: number[] = [];
  let privateEntries = 0;
  let lockedEntries = 0;
  let aiExcludedEntries = 0;
  const journals = new Map<string, number>();
  const moods = new Map<string, number>();
  const topics = new Map<string, number>();
  for (let index = 0; index < entries.length; index += 1) {
    const entry = entries[index]!;
    const memo = memoAt(memos, entries, index);
    const time = memoTime(memo, entry);
    if (!passesFilters(entry, time, query)) continue;
    if (search !== undefined && !search(memo, entry)) continue;
    times[index] = time;
    passed.push(index);
    if (entry.private) privateEntries += 1;
    if (entry.locked) lockedEntries += 1;
    if (entry.excludedFromAi) aiExcludedEntries += 1;
    journals.set(entry.journalId, (journals.get(entry.journalId) ?? 0) + 1);
    tally(moods, entry.moodIds);
    tally(topics, entry.topicIds);
  }
  const keys = sortKeys(entries, passed, times, memos, query.sort);
  for (const index of passed) {
    // A time that does not parse sorts last rather than breaking the order.
    if (Number.isNaN(keys[index])) keys[index] = Number.POSITIVE_INFINITY;
  }
  // Equal keys keep store order.
  passed.sort((a, b) => keys[a]! - keys[b]! || a - b);
  const limited = query.limit === undefined ? passed : passed.slice(0, query.limit);
  return {
    entries: limited.map((index) => entries[index]!),
    total: passed.length,
    counts: {
      privateEntries,
      lockedEntries,
      aiExcludedEntries,
      journals: tallyObject(journals),
      moods: tallyObject(moods),
      topics: tallyObject(topics),
    },
  };
}
