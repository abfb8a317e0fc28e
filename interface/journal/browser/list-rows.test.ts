import { describe, expect, it } from 'vitest';
import type { MonthGroup } from '../records';
import { entry } from '../testing/fixtures';
import { entryRowHeight, layoutRows, monthRowHeight, rowsBetween, visibleRange } from './list-rows';

const group = (key: string, count: number): MonthGroup => ({
  key,
  label: key,
  entries: Array.from({ length: count }, (_, index) => entry({ id: `${key}-${index}` })),
});

// Two months: a heading and 3 entries, then a heading and 2 entries.
const layout = layoutRows([group('2026-02', 3), group('2026-01', 2)]);
const names = (start: number, end: number) =>
  rowsBetween(layout, start, end).map((row) => (row.kind === 'month' ? row.key : row.entry.id));

describe('list rows', () => {
  it('lays months and entries end to end', () => {
    expect(layout.rowCount).toBe(7);
    expect(layout.height).toBe(2 * monthRowHeight + 5 * entryRowHeight);
    expect(rowsBetween(layout, 0, 7).map((row) => row.top)).toEqual([
      0,
      monthRowHeight,
      monthRowHeight + entryRowHeight,
      monthRowHeight + 2 * entryRowHeight,
      monthRowHeight + 3 * entryRowHeight,
      2 * monthRowHeight + 3 * entryRowHeight,
      2 * monthRowHeight + 4 * entryRowHeight,
    ]);
  });

  it.each<[string, number, number, [number, number], string[]]>([
    ['the top', 0, 10, [0, 1], ['m:2026-02']],
    ['inside the first entry', monthRowHeight + 5, 10, [1, 2], ['2026-02-0']],
    [
      'across the month boundary',
      monthRowHeight + 2 * entryRowHeight + 1,
      entryRowHeight + 60,
      [3, 6],
      ['2026-02-2', 'm:2026-01', '2026-01-0'],
    ],
    ['the last row', 2 * monthRowHeight + 4 * entryRowHeight + 1, 10, [6, 7], ['2026-01-1']],
    ['past the end', 100_000, 50, [6, 7], ['2026-01-1']],
  ])('draws %s', (_, scrollTop, viewport, range, rows) => {
    expect(visibleRange(layout, scrollTop, viewport, 0)).toEqual(range);
    expect(names(...range)).toEqual(rows);
  });

  it('keeps keys unique when an id repeats, and handles an empty list', () => {
    const twice = layoutRows([
      { key: 'k', label: 'k', entries: [entry({ id: 'same' }), entry({ id: 'same' })] },
    ]);
    const keys = rowsBetween(twice, 0, 3).map((row) => row.key);
    expect(new Set(keys).size).toBe(3);
    expect(visibleRange(layoutRows([]), 0, 500, 100)).toEqual([0, 0]);
  });
});
