// Dates as the AI views write them: short dates in lists, file dates in the Markdown file.

const formats = new Map<string, Intl.DateTimeFormat>();

function format(
  locale: string | undefined,
  options: Intl.DateTimeFormatOptions,
): Intl.DateTimeFormat {
  const key = `${locale ?? ''}|${JSON.stringify(options)}`;
  let known = formats.get(key);
  if (!known) {
    known = new Intl.DateTimeFormat(locale, options);
    formats.set(key, known);
  }
  return known;
}

export const unknownDate = 'Unknown date';

function validDate(value: Date | string | number): Date | undefined {
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : date;
}

/** Short month and day, with the year only when it is not the current year. */
export function shortDate(value: Date | string | number, now: Date, locale?: string): string {
  const date = validDate(value);
  if (!date) return unknownDate;
  const withYear = date.getFullYear() !== now.getFullYear();
  return format(
    locale,
    withYear
      ? { month: 'short', day: 'numeric', year: 'numeric' }
      : { month: 'short', day: 'numeric' },
  ).format(date);
}

/** Numeric year, short month name and numeric day. */
export function fileDate(value: Date | string | number, locale?: string): string {
  const date = validDate(value);
  if (!date) return unknownDate;
  return format(locale, { year: 'numeric', month: 'short', day: 'numeric' }).format(date);
}

/** The file date with the numeric hour and two-digit minutes. */
export function fileDateTime(value: Date | string | number, locale?: string): string {
  const date = validDate(value);
  if (!date) return unknownDate;
  return format(locale, {
    year: 'numeric',
    month: 'short',
    day: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
  }).format(date);
}

/** The local calendar date as YYYY-MM-DD. */
export function localIsoDate(date: Date): string {
  const month = String(date.getMonth() + 1).padStart(2, '0');
  const day = String(date.getDate()).padStart(2, '0');
  return `${String(date.getFullYear()).padStart(4, '0')}-${month}-${day}`;
}

/** Midnight, local time, `days` days before the day of `now`. */
export function startOfLocalDayBefore(now: Date, days: number): Date {
  const start = new Date(now.getTime());
  start.setDate(start.getDate() - days);
  start.setHours(0, 0, 0, 0);
  return start;
}
