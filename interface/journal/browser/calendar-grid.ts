// The month calendar: six weeks of days starting on a Monday, and the entries of each day.

import { localDay } from '../dates';
import { entryTime } from '../entry-memo';
import type { Entry } from '../records';

export const calendarCellCount = 42;

export interface CalendarMonth {
  year: number;
  /** Zero-based: 0 is January. */
  month: number;
}

export function monthOf(date: Date): CalendarMonth {
  return { year: date.getFullYear(), month: date.getMonth() };
}

export function shiftMonth({ year, month }: CalendarMonth, by: number): CalendarMonth {
  return monthOf(localDay(year, month + by, 1));
}

export function sameMonth(a: CalendarMonth, b: CalendarMonth): boolean {
  return a.year === b.year && a.month === b.month;
}

export function sameDay(a: Date, b: Date): boolean {
  return (
    a.getFullYear() === b.getFullYear() &&
    a.getMonth() === b.getMonth() &&
    a.getDate() === b.getDate()
  );
}

/** The grid's days: 42 local midnights from the Monday on or before the 1st of the month. */
export function calendarDays({ year, month }: CalendarMonth): Date[] {
  // getDay counts from Sunday; weeks here start on Monday.
  const lead = (localDay(year, month, 1).getDay() + 6) % 7;
  return Array.from({ length: calendarCellCount }, (_, index) =>
    localDay(year, month, 1 - lead + index),
  );
}

/** A key for one local day, unique within any stretch of years. */
export function dayKey(date: Date): string {
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
}

function newestFirst(entries: Entry[]): Entry[] {
  // Stable: entries at the same moment keep the order they came in.
  return entries.sort((a, b) => entryTime(b) - entryTime(a));
}

/** How the list is ordered: by date either way lets a span be found rather than scanned. */
export type ListOrder = 'newest' | 'oldest' | 'other';

// A time that does not parse sorts last in both date orders.
function orderedTime(entry: Entry, order: ListOrder): number {
  const time = entryTime(entry);
  if (!Number.isNaN(time)) return time;
  return order === 'newest' ? Number.NEGATIVE_INFINITY : Number.POSITIVE_INFINITY;
}

/** The first index whose entry passes `after` (which must hold for a tail of the list). */
function firstIndex(entries: readonly Entry[], after: (entry: Entry) => boolean): number {
  let low = 0;
  let high = entries.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (after(entries[middle]!)) high = middle;
    else low = middle + 1;
  }
  return low;
}

/** The entries dated from `from` (inclusive) to `until` (exclusive), in list order. */
export function entriesInSpan(
  entries: readonly Entry[],
  from: number,
  until: number,
  order: ListOrder = 'other',
): Entry[] {
  if (order === 'newest') {
    const start = firstIndex(entries, (entry) => orderedTime(entry, order) < until);
    const found: Entry[] = [];
    for (let index = start; index < entries.length; index += 1) {
      if (orderedTime(entries[index]!, order) < from) break;
      found.push(entries[index]!);
    }
    return found;
  }
  if (order === 'oldest') {
    const start = firstIndex(entries, (entry) => orderedTime(entry, order) >= from);
    const found: Entry[] = [];
    for (let index = start; index < entries.length; index += 1) {
      if (orderedTime(entries[index]!, order) >= until) break;
      found.push(entries[index]!);
    }
    return found;
  }
  return entries.filter((entry) => {
    const time = entryTime(entry);
    return time >= from && time < until;
  });
}

/**
 * The entries of each day from `start` (inclusive) to `end` (exclusive), newest first, keyed by
 * `dayKey`.
 */
export function entriesByDay(
  entries: readonly Entry[],
  start: Date,
  end: Date,
  order: ListOrder = 'other',
): Map<string, Entry[]> {
  const days = new Map<string, Entry[]>();
  for (const entry of entriesInSpan(entries, start.getTime(), end.getTime(), order)) {
    const key = dayKey(new Date(entryTime(entry)));
    const list = days.get(key);
    if (list) list.push(entry);
    else days.set(key, [entry]);
  }
  for (const list of days.values()) newestFirst(list);
  return days;
}

/** The entries of the grid's six weeks, by day. */
export function gridEntries(
  entries: readonly Entry[],
  month: CalendarMonth,
  order: ListOrder = 'other',
): Map<string, Entry[]> {
  const days = calendarDays(month);
  const first = days[0]!;
  const last = days[days.length - 1]!;
  return entriesByDay(
    entries,
    first,
    localDay(last.getFullYear(), last.getMonth(), last.getDate() + 1),
    order,
  );
}

/** The entries of one local day, newest first. */
export function entriesOnDay(
  entries: readonly Entry[],
  day: Date,
  order: ListOrder = 'other',
): Entry[] {
  const start = localDay(day.getFullYear(), day.getMonth(), day.getDate());
  const end = localDay(day.getFullYear(), day.getMonth(), day.getDate() + 1);
  return entriesByDay(entries, start, end, order).get(dayKey(start)) ?? [];
}

/** The calendar's keys and where each one moves from a day. */
export type CalendarKey =
  'ArrowLeft' | 'ArrowRight' | 'ArrowUp' | 'ArrowDown' | 'Home' | 'End' | 'PageUp' | 'PageDown';

const calendarKeys = new Set<string>([
  'ArrowLeft',
  'ArrowRight',
  'ArrowUp',
  'ArrowDown',
  'Home',
  'End',
  'PageUp',
  'PageDown',
]);

export const isCalendarKey = (key: string): key is CalendarKey => calendarKeys.has(key);

/**
 * The day a key moves to: a day to the side, a week up or down, the Monday or Sunday of the
 * week, or the same day of the month before or after (the month's last day when it is shorter).
 * With Shift, Page Up and Page Down move a year.
 */
export function dayAfterKey(day: Date, key: CalendarKey, shift = false): Date {
  const [year, month, date] = [day.getFullYear(), day.getMonth(), day.getDate()];
  const mondayBased = (day.getDay() + 6) % 7;
  switch (key) {
    case 'ArrowLeft':
      return new Date(year, month, date - 1);
    case 'ArrowRight':
      return new Date(year, month, date + 1);
    case 'ArrowUp':
      return new Date(year, month, date - 7);
    case 'ArrowDown':
      return new Date(year, month, date + 7);
    case 'Home':
      return new Date(year, month, date - mondayBased);
    case 'End':
      return new Date(year, month, date + 6 - mondayBased);
    case 'PageUp':
    case 'PageDown': {
      const months = (key === 'PageUp' ? -1 : 1) * (shift ? 12 : 1);
      const target = new Date(year, month + months, 1);
      const last = new Date(target.getFullYear(), target.getMonth() + 1, 0).getDate();
      return new Date(target.getFullYear(), target.getMonth(), Math.min(date, last));
    }
  }
}
