// How the browser shows an entry's journal and its dates.

import type { Journal } from '../records';

export const fallbackJournalColor = 'oklch(0.75 0.02 250)';
export const fallbackJournalName = 'Journal';

export interface JournalLook {
  name: string;
  color: string;
}

const checkedColors = new Map<string, boolean>();

/**
 * A stored colour is drawn only when it is a plain CSS colour: colours come from imported files
 * too, and a value such as url(...) must never make the page fetch anything.
 */
export function safeColor(color: string, fallback = fallbackJournalColor): string {
  let ok = checkedColors.get(color);
  if (ok === undefined) {
    ok =
      !/url\s*\(|[;{}]/i.test(color) &&
      (typeof CSS === 'undefined' ||
        typeof CSS.supports !== 'function' ||
        CSS.supports('color', color));
    checkedColors.set(color, ok);
  }
  return ok ? color : fallback;
}

/** The name and colour of every journal by id. */
export function journalLooks(journals: readonly Journal[]): Map<string, JournalLook> {
  return new Map(
    journals.map((journal) => [
      journal.id,
      { name: journal.name, color: safeColor(journal.color) },
    ]),
  );
}

const fallbackLook: JournalLook = { name: fallbackJournalName, color: fallbackJournalColor };

/** An entry whose journal id names no journal shows a neutral dot and "Journal". */
export function lookOf(looks: ReadonlyMap<string, JournalLook>, journalId: string): JournalLook {
  return looks.get(journalId) ?? fallbackLook;
}

const formats = new Map<string, Intl.DateTimeFormat>();

function format(options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = JSON.stringify(options);
  let found = formats.get(key);
  if (!found) {
    found = new Intl.DateTimeFormat(undefined, options);
    formats.set(key, found);
  }
  return found;
}

/** "9 Mar" (in the user's locale): the list row's date. */
export function shortDate(date: Date): string {
  return format({ day: 'numeric', month: 'short' }).format(date);
}

/** "March 9": a calendar cell's name. */
export function monthDay(date: Date): string {
  return format({ month: 'long', day: 'numeric' }).format(date);
}

/** "Monday, March 9": the day panel's heading. */
export function weekdayMonthDay(date: Date): string {
  return format({ weekday: 'long', month: 'long', day: 'numeric' }).format(date);
}

/** "March" in the user's locale, for the month choice of the journal manager. */
export function monthName(month: number): string {
  return format({ month: 'long' }).format(new Date(2000, month, 1));
}
