// The journal browser's query: filters, counts, sorting and a limit over the entry list.

import { endOfLocalDay, isCalendarDateText, parseCalendarDate } from './dates';
import {
  aiExcludedFlag,
  entryMemo,
  listIndex,
  lockedFlag,
  memoUpdatedTime,
  privateFlag,
  rememberTimes,
  type ListIndex,
} from './entry-memo';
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
import { searchMatches } from './search';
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

function passesFilters(index: ListIndex, at: number, query: NormalisedQuery): boolean {
  if (query.journalId !== 'all' && index.journalIds[at] !== query.journalId) return false;
  const time = index.times[at]!;
  if (query.from !== undefined && time < query.from) return false;
  if (query.to !== undefined && time > query.to) return false;
  const flags = index.flags[at]!;
  if (query.visibility === 'private' && !(flags & privateFlag)) return false;
  if (query.visibility === 'notPrivate' && flags & privateFlag) return false;
  if (query.aiAccess === 'included' && flags & aiExcludedFlag) return false;
  if (query.aiAccess === 'excluded' && !(flags & aiExcludedFlag)) return false;
  if (query.locked === 'locked' && !(flags & lockedFlag)) return false;
  if (query.locked === 'unlocked' && flags & lockedFlag) return false;
  if (query.moodIds.length > 0 || query.topicIds.length > 0) {
    const entry = index.entries[at]!;
    if (!carriesAll(entry.moodIds, query.moodIds) || !carriesAll(entry.topicIds, query.topicIds)) {
      return false;
    }
  }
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

// Comparing titles with the collator is slow enough to show over thousands of entries, so each
// order is built from the collation rank of every title; titles that compare equal share a rank,
// so they keep store order.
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
  return ranks;
}

// Sorting thousands of entries on every keystroke costs more than the filtering itself, yet the
// order does not depend on the filters: each list keeps the order of all its entries per sort,
// and a query takes the entries that passed in that order.
function sortedOrder(index: ListIndex, sort: QuerySort): { order: Int32Array; places: Int32Array } {
  const known = index.orders.get(sort);
  if (known) return known;
  const { entries, times } = index;
  const count = entries.length;
  const keys = new Float64Array(count);
  const ranks = sort === 'title' ? titleRanks(entries) : undefined;
  for (let at = 0; at < count; at += 1) {
    const entry = entries[at]!;
    let key: number;
    if (sort === 'oldest') key = times[at]!;
    else if (sort === 'updatedNewest') key = -memoUpdatedTime(entryMemo(entry), entry);
    else if (ranks) key = ranks.get(displayTitle(entry.title))!;
    else key = -times[at]!;
    // A time that does not parse sorts last rather than breaking the order.
    keys[at] = Number.isNaN(key) ? Number.POSITIVE_INFINITY : key;
  }
  const order = new Int32Array(count);
  for (let at = 0; at < count; at += 1) order[at] = at;
  // Equal keys keep store order.
  order.sort((a, b) => keys[a]! - keys[b]! || a - b);
  const places = new Int32Array(count);
  for (let place = 0; place < count; place += 1) places[order[place]!] = place;
  const sorted = { order, places };
  index.orders.set(sort, sorted);
  return sorted;
}

function countsOf(entries: readonly Entry[], passed: readonly number[]): QueryCounts {
  let privateEntries = 0;
  let lockedEntries = 0;
  let aiExcludedEntries = 0;
  const journals = new Map<string, number>();
  const moods = new Map<string, number>();
  const topics = new Map<string, number>();
  for (const index of passed) {
    const entry = entries[index]!;
    if (entry.private) privateEntries += 1;
    if (entry.locked) lockedEntries += 1;
    if (entry.excludedFromAi) aiExcludedEntries += 1;
    journals.set(entry.journalId, (journals.get(entry.journalId) ?? 0) + 1);
    tally(moods, entry.moodIds);
    tally(topics, entry.topicIds);
  }
  return {
    privateEntries,
    lockedEntries,
    aiExcludedEntries,
    journals: tallyObject(journals),
    moods: tallyObject(moods),
    topics: tallyObject(topics),
  };
}

// Results remembered per list. A result follows from the search matches and the filters alone,
// so a key that finds the entries the last one found (the same matches array), erasing back to
// an earlier text, or going back to an earlier journal or filter hands out the result already
// made, and the screens can tell by its identity that there is nothing to draw again.
const rememberedResults = 8;

function filtersKey(query: NormalisedQuery): string {
  return [
    query.journalId,
    query.moodIds.join('\u0001'),
    query.topicIds.join('\u0001'),
    query.from,
    query.to,
    query.visibility,
    query.aiAccess,
    query.locked,
    query.sort,
    query.limit,
  ].join('\u0000');
}

/**
 * Filters, counts, sorts and limits `entries`; the list itself is left as it is. The same query
 * over the same list may answer with the same result object, so its entry list must not be
 * changed by the caller.
 */
export function queryEntries(entries: readonly Entry[], options: QueryOptions = {}): QueryResult {
  const query = normaliseQueryOptions(options);
  const index = listIndex(entries);
  const matches = query.text === '' ? undefined : searchMatches(index, query.text);
  // A text found in every entry leaves the same entries as no text at all (the first letters
  // typed over a long journal), and so the same result.
  const candidates = matches && matches.length === index.entries.length ? undefined : matches;
  const filters = filtersKey(query);
  const { results } = index;
  for (let at = results.length - 1; at >= 0; at -= 1) {
    const known = results[at]!;
    if (known.matches === candidates && known.filters === filters) {
      results.splice(at, 1);
      results.push(known);
      return known.result;
    }
  }
  const result = runQuery(index, query, candidates);
  results.push({ matches: candidates, filters, result });
  if (results.length > rememberedResults) results.shift();
  return result;
}

function runQuery(
  index: ListIndex,
  query: NormalisedQuery,
  candidates: Int32Array | undefined,
): QueryResult {
  const { entries } = index;
  // Store indexes that passed, ascending.
  const passed: number[] = [];
  if (candidates) {
    for (const at of candidates) if (passesFilters(index, at, query)) passed.push(at);
  } else {
    for (let at = 0; at < entries.length; at += 1) {
      if (passesFilters(index, at, query)) passed.push(at);
    }
  }
  const total = passed.length;
  const wanted = query.limit === undefined ? total : Math.min(total, query.limit);
  const { order, places } = sortedOrder(index, query.sort);
  let picked: number[];
  if (total * 8 < entries.length) {
    // Few passed: sorting them by their place is quicker than walking the whole order.
    picked = [...passed].sort((a, b) => places[a]! - places[b]!).slice(0, wanted);
  } else {
    const passes = new Uint8Array(entries.length);
    for (const at of passed) passes[at] = 1;
    picked = [];
    for (let place = 0; place < order.length && picked.length < wanted; place += 1) {
      if (passes[order[place]!] === 1) picked.push(order[place]!);
    }
  }
  const listed = index.entries;
  const result = picked.map((at) => listed[at]!);
  const times = new Float64Array(picked.length);
  for (let place = 0; place < picked.length; place += 1)
    times[place] = index.times[picked[place]!]!;
  rememberTimes(result, times);
  // The screens that list entries do not read the counts: they are worked out when first read.
  let counts: QueryCounts | undefined;
  return {
    entries: result,
    total,
    get counts() {
      counts ??= countsOf(listed, passed);
      return counts;
    },
  };
}
