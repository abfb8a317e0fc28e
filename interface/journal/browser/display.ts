// How the browser shows an entry's journal and its dates.

import { formatDate, localeOf, type Language } from '../../ui';
import { monthYearLabel } from '../dates';
import type { Journal } from '../records';
import { shownJournalName } from '../journal-names';

export const fallbackJournalColor = 'oklch(0.75 0.02 250)';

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

/** The name (as shown in `language`) and colour of every journal by id. */
export function journalLooks(
  journals: readonly Journal[],
  language: Language,
): Map<string, JournalLook> {
  return new Map(
    journals.map((journal) => [
      journal.id,
      { name: shownJournalName(journal, language), color: safeColor(journal.color) },
    ]),
  );
}

// The name is left empty: the screen says "Journal" in its own language.
const fallbackLook: JournalLook = { name: '', color: fallbackJournalColor };

/** An entry whose journal id names no journal shows a neutral dot and no name of its own. */
export function lookOf(looks: ReadonlyMap<string, JournalLook>, journalId: string): JournalLook {
  return looks.get(journalId) ?? fallbackLook;
}

/** An entry's title, or the word for "Untitled" when it has none. */
export function shownTitle(title: string, untitled: string): string {
  return title.trim() === '' ? untitled : title;
}

/** The text with its first letter capitalised, as a heading or a label starts in any language. */
export function capitalised(text: string, language: Language): string {
  return text.charAt(0).toLocaleUpperCase(localeOf(language)) + text.slice(1);
}

/** "Mar 9" (in the interface language): the list row's date. */
export function shortDate(date: Date, language: Language): string {
  return formatDate(language, date, { day: 'numeric', month: 'short' });
}

/** "March 9": a calendar cell's name. */
export function monthDay(date: Date, language: Language): string {
  return formatDate(language, date, { month: 'long', day: 'numeric' });
}

/** "Monday, March 9": the day panel's heading. */
export function weekdayMonthDay(date: Date, language: Language): string {
  return capitalised(
    formatDate(language, date, { weekday: 'long', month: 'long', day: 'numeric' }),
    language,
  );
}

/** "March", for the month choice of the journal manager. */
export function monthName(month: number, language: Language): string {
  return capitalised(formatDate(language, new Date(2000, month, 1), { month: 'long' }), language);
}

/** "March 2026": the calendar's heading and the list's month headings. */
export function monthYear(year: number, month: number, language: Language): string {
  return capitalised(monthYearLabel(year, month, localeOf(language)), language);
}

/** "Mon" … "Sun", the calendar's weekday heads from Monday. */
export function weekdayNames(language: Language): string[] {
  // 2024-01-01 was a Monday.
  return Array.from({ length: 7 }, (_, day) =>
    capitalised(formatDate(language, new Date(2024, 0, 1 + day), { weekday: 'short' }), language),
  );
}
