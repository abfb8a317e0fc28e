// The journal browser's query: filters, counts, sorting and a limit over the entry list.

import { endOfLocalDay, isCalendarDateText, parseCalendarDate } from './dates';
import type {
  Entry,
  QueryAiAccess,
  QueryCounts,
  QueryLockState,
  QueryOptions,
  QueryResult,
  QuerySort,
  QueryVisibility,
} from './records';
import { entrySearchText, normaliseSearchText } from './search';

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

interface TimeMemo {
  date: string;
  dateTime: number;
  updatedAt: string;
  updatedTime: number;
}

// Parsing ten thousand dates on every keystroke shows; the parsed times are kept per entry and
// checked against the texts they came from.
const timeMemos = new WeakMap<object, TimeMemo>();

function timesOf(entry: Entry): TimeMemo {
  let memo = timeMemos.get(entry);
  if (!memo || memo.date !== entry.date || memo.updatedAt !== entry.updatedAt) {
    memo = {
      date: entry.date,
      dateTime: Date.parse(entry.date),
      updatedAt: entry.updatedAt,
      updatedTime: Date.parse(entry.updatedAt),
    };
    timeMemos.set(entry, memo);
  }
  return memo;
}

/** The entry's date in milliseconds. */
export function entryTime(entry: Entry): number {
  return timesOf(entry).dateTime;
}

function carriesAll(carried: readonly string[], wanted: readonly string[]): boolean {
  for (const id of wanted) {
    if (!carried.includes(id)) return false;
  }
  return true;
}

function passes(entry: Entry, dateTime: number, query: NormalisedQuery): boolean {
  if (query.journalId !== 'all' && entry.journalId !== query.journalId) return false;
  if (!carriesAll(entry.moodIds, query.moodIds) || !carriesAll(entry.topicIds, query.topicIds)) {
    return false;
  }
  if (query.from !== undefined && dateTime < query.from) return false;
  if (query.to !== undefined && dateTime > query.to) return false;
  if (query.visibility === 'private' && !entry.private) return false;
  if (query.visibility === 'notPrivate' && entry.private) return false;
  if (query.aiAccess === 'included' && entry.excludedFromAi) return false;
  if (query.aiAccess === 'excluded' && !entry.excludedFromAi) return false;
  if (query.locked === 'locked' && !entry.locked) return false;
  if (query.locked === 'unlocked' && entry.locked) return false;
  return query.text === '' || entrySearchText(entry).includes(query.text);
}

function emptyTally(): Record<string, number> {
  // No prototype: ids such as "constructor" must count from zero.
  return Object.create(null) as Record<string, number>;
}

function tally(counts: Record<string, number>, ids: readonly string[]): void {
  for (let index = 0; index < ids.length; index += 1) {
    const id = ids[index]!;
    // An id listed twice on one entry is still one entry.
    if (ids.indexOf(id) === index) counts[id] = (counts[id] ?? 0) + 1;
  }
}

let titleCollator: Intl.Collator | undefined;

function compareTitles(a: string, b: string): number {
  titleCollator ??= new Intl.Collator();
  return titleCollator.compare(a, b);
}

/** The title lists show and sort by: an empty title reads "Untitled". */
export function displayTitle(title: string): string {
  return title.trim() === '' ? 'Untitled' : title;
}

interface Ranked {
  entry: Entry;
  time: number;
}

function sortEntries(passed: Ranked[], sort: QuerySort): Entry[] {
  // Array sort is stable, so ties keep store order.
  switch (sort) {
    case 'oldest':
      passed.sort((a, b) => a.time - b.time);
      return passed.map((item) => item.entry);
    case 'updatedNewest': {
      const ranked = passed.map(({ entry }) => ({ entry, time: timesOf(entry).updatedTime }));
      ranked.sort((a, b) => b.time - a.time);
      return ranked.map((item) => item.entry);
    }
    case 'title': {
      const titled = passed.map(({ entry }) => ({ entry, title: displayTitle(entry.title) }));
      titled.sort((a, b) => compareTitles(a.title, b.title));
      return titled.map((item) => item.entry);
    }
    default:
      passed.sort((a, b) => b.time - a.time);
      return passed.map((item) => item.entry);
  }
}

/** Filters, counts, sorts and limits `entries`; the list itself is left as it is. */
export function queryEntries(entries: readonly Entry[], options: QueryOptions = {}): QueryResult {
  const query = normaliseQueryOptions(options);
  const counts: QueryCounts = {
    privateEntries: 0,
    lockedEntries: 0,
    aiExcludedEntries: 0,
    journals: emptyTally(),
    moods: emptyTally(),
    topics: emptyTally(),
  };
  const passed: Ranked[] = [];
  for (const entry of entries) {
    const time = entryTime(entry);
    if (!passes(entry, time, query)) continue;
    passed.push({ entry, time });
    if (entry.private) counts.privateEntries += 1;
    if (entry.locked) counts.lockedEntries += 1;
    if (entry.excludedFromAi) counts.aiExcludedEntries += 1;
    counts.journals[entry.journalId] = (counts.journals[entry.journalId] ?? 0) + 1;
    tally(counts.moods, entry.moodIds);
    tally(counts.topics, entry.topicIds);
  }
  const sorted = sortEntries(passed, query.sort);
  return {
    entries: query.limit === undefined ? sorted : sorted.slice(0, query.limit),
    total: passed.length,
    counts,
  };
}
