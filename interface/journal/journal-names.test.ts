import { describe, expect, it } from 'vitest';
import { createBuiltInJournals } from './built-in-journals';
import type { Journal } from './records';
import { monthName, monthYear, weekdayMonthDay, weekdayNames } from './browser/display';
import { shownJournalDescription, shownJournalName } from './journal-names';

const [everyday, year] = createBuiltInJournals(new Date(2026, 4, 1)) as [Journal, Journal];

describe('the built-in journals in the interface language', () => {
  it.each([
    ['as first written', everyday, 'Día a día', 'El lugar de siempre para todo lo que escribes.'],
    ['the year journal', year, '2026', 'Entradas con fecha de 2026.'],
    [
      'renamed and described by the writer',
      { ...everyday, name: 'Daily', description: 'Mine.' },
      'Daily',
      'Mine.',
    ],
    // Another journal that happens to carry the same words is the writer's.
    [
      'a journal of the writer with the same words',
      { ...everyday, id: 'j-1', isDefault: false },
      'Everyday',
      'The default home for anything you write.',
    ],
    [
      'a year journal whose rule moved to another year',
      { ...year, autoRule: { kind: 'year', year: 2027 } } as Journal,
      '2026',
      'Entries dated in 2026.',
    ],
  ])('%s', (_, journal, name, description) => {
    expect(shownJournalName(journal, 'es')).toBe(name);
    expect(shownJournalDescription(journal, 'es')).toBe(description);
    expect(shownJournalName(journal, 'en')).toBe(journal.name);
    expect(shownJournalDescription(journal, 'en')).toBe(journal.description);
  });
});

describe('dates in the journal browser', () => {
  const day = new Date(2026, 2, 9);
  it.each([
    [
      'en',
      'March 2026',
      'Monday, March 9',
      'March',
      ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'],
    ],
    [
      'es',
      'Marzo de 2026',
      'Lunes, 9 de marzo',
      'Marzo',
      ['Lun', 'Mar', 'Mié', 'Jue', 'Vie', 'Sáb', 'Dom'],
    ],
  ] as const)('%s: headings start with a capital, weekdays from Monday', (language, ...shown) => {
    const [heading, dayHeading, month, weekdays] = shown;
    expect(monthYear(2026, 2, language)).toBe(heading);
    expect(weekdayMonthDay(day, language)).toBe(dayHeading);
    expect(monthName(2, language)).toBe(month);
    expect(weekdayNames(language)).toEqual(weekdays);
  });
});
