// Reading stored times and calendar-date texts.

// The form this program writes: a text of this form whose fields are in range is already its
// own ISO form. Days past the 28th take the long way, which knows the length of each month.
const storedIsoPattern =
  /^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|1\d|2[0-8])T([01]\d|2[0-3]):[0-5]\d:[0-5]\d\.\d{3}Z$/;

/** The ISO form of a stored time text, or undefined when it is not a text that parses. */
export function isoFromStored(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  // Every entry carries three times and a long journal has thousands of entries: reading them
  // back as dates only to write the same text again is most of the work of loading them.
  if (storedIsoPattern.test(value)) return value;
  const time = Date.parse(value);
  return Number.isNaN(time) ? undefined : new Date(time).toISOString();
}

/** A local calendar day at midnight; years below 100 stay as written. */
export function localDay(year: number, month: number, day: number): Date {
  const date = new Date(2000, 0, 1, 0, 0, 0, 0);
  date.setFullYear(year, month, day);
  return date;
}

const calendarDatePattern = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Whether the text has the form of a calendar date (2026-03-09), real day or not. */
export function isCalendarDateText(text: string): boolean {
  return calendarDatePattern.test(text.trim());
}

/**
 * The local day a calendar-date text (2026-03-09, as a date field gives it) names, or undefined
 * when the text has another form or names no real day.
 */
export function parseCalendarDate(text: string): Date | undefined {
  const match = calendarDatePattern.exec(text.trim());
  if (!match) return undefined;
  const year = Number(match[1]);
  const month = Number(match[2]) - 1;
  const day = Number(match[3]);
  const date = localDay(year, month, day);
  if (date.getFullYear() !== year || date.getMonth() !== month || date.getDate() !== day) {
    return undefined;
  }
  return date;
}

/** The last millisecond of the local day that holds `date`. */
export function endOfLocalDay(date: Date): Date {
  const end = new Date(date.getTime());
  end.setHours(23, 59, 59, 999);
  return end;
}

const monthFormats = new Map<string, Intl.DateTimeFormat>();

/** Month written long with the year numeric ("March 2026"), formatters kept per locale. */
export function monthYearLabel(year: number, month: number, locale?: string): string {
  const key = locale ?? '';
  let format = monthFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { month: 'long', year: 'numeric' });
    monthFormats.set(key, format);
  }
  return format.format(localDay(year, month, 1));
}
