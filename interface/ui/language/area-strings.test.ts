import { describe, expect, it } from 'vitest';
import { defineStrings } from './area-strings';
import { formatDate, formatNumber, formatRelative } from './format';

const demo = defineStrings(
  'formatDemo',
  { entries: { one: '{count} entry in {journal}', other: '{count} entries in {journal}' } },
  { entries: { one: '{count} entrada en {journal}', other: '{count} entradas en {journal}' } },
);

describe('area texts', () => {
  it.each([
    { language: 'en', count: 1, expected: '1 entry in Work' },
    { language: 'en', count: 0, expected: '0 entries in Work' },
    { language: 'en', count: 12345, expected: '12,345 entries in Work' },
    { language: 'es', count: 1, expected: '1 entrada en Work' },
    { language: 'es', count: 2, expected: '2 entradas en Work' },
    // Spanish groups thousands with a dot, and "many" (a million) falls back to "other".
    { language: 'es', count: 1_000_000, expected: '1.000.000 entradas en Work' },
  ] as const)('$language plural of $count', ({ language, count, expected }) => {
    expect(demo.textIn(language).plural('entries', count, { journal: 'Work' })).toBe(expected);
  });

  it('formats dates, numbers and relative times in the language', () => {
    const day = new Date(2026, 11, 14, 9, 30);
    const options = { weekday: 'long', month: 'long', day: 'numeric' } as const;
    expect(formatDate('en', day, options)).toBe('Monday, December 14');
    expect(formatDate('es', day, options)).toBe('lunes, 14 de diciembre');
    expect(formatNumber('es', 1.5)).toBe('1,5');
    expect(formatRelative('en', -1, 'day')).toBe('yesterday');
    expect(formatRelative('es', -1, 'day')).toBe('ayer');
    expect(formatRelative('es', -3, 'hour')).toBe('hace 3 horas');
  });
});
