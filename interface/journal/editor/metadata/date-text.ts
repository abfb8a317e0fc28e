// The entry date as the date pill shows it.

import { formatDate, type Language } from '../../../ui';

/** Monday, March 9, 2026 (lunes, 9 de marzo de 2026). */
export function longDate(date: Date, language: Language = 'en'): string {
  return formatDate(language, date, {
    weekday: 'long',
    month: 'long',
    day: 'numeric',
    year: 'numeric',
  });
}

export function isSameLocalDay(a: Date, b: Date): boolean {
  return (
    a.getFullYear() === b.getFullYear() &&
    a.getMonth() === b.getMonth() &&
    a.getDate() === b.getDate()
  );
}

/** That local day at 00:00. */
export function startOfLocalDay(date: Date): Date {
  const start = new Date(date.getTime());
  start.setHours(0, 0, 0, 0);
  return start;
}
