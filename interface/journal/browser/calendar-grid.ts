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

/**
 * The entries of each day from `start` (inclusive) to `end` (exclusive), newest first, keyed by
 * `dayKey`. Only the entries inside the span are looked at beyond their time.
 */
export function entriesByDay(
  entries: readonly Entry[],
  start: Date,
  end: Date,
): Map<string, Entry[]> {
  const from = start.getTime();
  const until = end.getTime();
  const days = new Map<string, Entry[]>();
  for (const entry of entries) {
    const time = entryTime(entry);
    if (!(time >= from && time < until)) continue;
    const key = dayKey(new Date(time));
    const list = days.get(key);
    if (list) list.push(entry);
    else days.set(key, [entry]);
  }
  for (const list of days.values()) newestFirst(list);
  return days;
}

/** The entries of the grid's six weeks, by day. */
export function gridEntries(entries: readonly Entry[], month: CalendarMonth): Map<string, Entry[]> {
  const days = calendarDays(month);
  const first = days[0]!;
  const last = days[days.length - 1]!;
  return entriesByDay(
    entries,
    first,
    localDay(last.getFullYear(), last.getMonth(), last.getDate() + 1),
  );
}

/** The entries of one local day, newest first. */
export function entriesOnDay(entries: readonly Entry[], day: Date): Entry[] {
  const start = localDay(day.getFullYear(), day.getMonth(), day.getDate());
  const end = localDay(day.getFullYear(), day.getMonth(), day.getDate() + 1);
  return entriesByDay(entries, start, end).get(dayKey(start)) ?? [];
}

/** "1 entry", "3 entries", "0 entries". */
export function entryCountText(count: number): string {
  return `${count}${count === 1 ? ' entry' : ' entries'}`;
}
