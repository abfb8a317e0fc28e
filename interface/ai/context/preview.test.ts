import { describe, expect, it } from 'vitest';
import type { Journal } from '../../journal';
import { entry, journal } from '../../journal/testing/fixtures';
import { contextPreview } from './preview';

const now = new Date(2026, 2, 10, 15, 0);
const day = (month: number, date: number, hours = 12) =>
  new Date(2026, month, date, hours).toISOString();
const journals: Journal[] = [
  { ...journal('everyday', { kind: 'manual' }, true), name: 'Everyday' },
  { ...journal('j-trips', { kind: 'manual' }), name: 'Trips' },
];

const entries = [
  entry({ id: 'today', title: '  Harbour  ', date: day(2, 10), journalId: 'j-trips' }),
  entry({ id: 'week start', date: day(2, 3, 0), journalId: 'everyday' }),
  entry({ id: 'week before', date: new Date(2026, 2, 2, 23, 59).toISOString(), journalId: 'gone' }),
  entry({ id: 'month start', date: day(1, 8, 0) }),
  entry({ id: 'last year', date: '2025-12-31T12:00:00.000Z' }),
  entry({ id: 'private', date: day(2, 9), private: true }),
  entry({ id: 'locked', date: day(2, 9), locked: true }),
  entry({ id: 'excluded', date: '2020-01-01T00:00:00.000Z', excludedFromAi: true }),
];

const preview = (scope: Parameters<typeof contextPreview>[0]['scope'], dateRange = {}) =>
  contextPreview({ entries, journals, scope, dateRange, now, locale: 'en-US' });

describe('context preview', () => {
  it.each([
    ['last7Days', {}, ['today', 'week start'], 'Mar 3 to Mar 10'],
    ['last30Days', {}, ['today', 'week start', 'week before', 'month start'], 'Feb 8 to Mar 10'],
    [
      'relevant',
      {},
      ['today', 'week start', 'week before', 'month start', 'last year'],
      'Relevant eligible entries',
    ],
    [
      'dateRange',
      { from: '2026-03-02', to: '2026-03-03' },
      ['week start', 'week before'],
      '2026-03-02 to 2026-03-03',
    ],
    [
      'dateRange',
      { to: '2026-03-02' },
      ['week before', 'month start', 'last year'],
      'Beginning to 2026-03-02',
    ],
    ['dateRange', { from: '2026-03-03' }, ['today', 'week start'], '2026-03-03 to Mar 10'],
    ['noJournalContext', {}, [], 'No journal context'],
  ] as const)('%s %j', (scope, range, ids, label) => {
    const result = preview(scope, range);
    expect(result.entries.map((item) => item.id)).toEqual(ids);
    expect(result.entryCount).toBe(ids.length);
    expect(result.dateLabel).toBe(label);
    // Withheld entries are counted whatever their date or the scope.
    expect(result.excludedCount).toBe(3);
  });

  it('names journals in order of first appearance and describes each entry', () => {
    const result = preview('relevant');
    expect(result.todayLabel).toBe('Mar 10');
    expect(result.journalNames).toEqual(['Trips', 'Everyday', 'Unknown journal']);
    expect(result.journalCount).toBe(3);
    expect(result.entries[0]).toEqual({
      id: 'today',
      title: 'Harbour',
      dateLabel: 'Mar 10',
      journalName: 'Trips',
    });
    expect(result.entries.at(-1)).toMatchObject({
      title: 'Untitled entry',
      dateLabel: 'Dec 31, 2025',
    });
  });

  it('shows the ten newest at most', () => {
    const many = Array.from({ length: 14 }, (_unused, index) =>
      entry({ id: `n${index}`, date: day(2, 1 + (index % 9), index) }),
    );
    const result = contextPreview({ entries: many, journals, scope: 'relevant', now });
    const expected = [...many]
      .sort((a, b) => Date.parse(b.date) - Date.parse(a.date))
      .slice(0, 10)
      .map((item) => item.id);
    expect(result.entries.map((item) => item.id)).toEqual(expected);
    expect(result.entryCount).toBe(10);
  });
});
