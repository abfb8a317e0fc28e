import { describe, expect, it } from 'vitest';
import { entry, local } from '../testing/fixtures';
import { queryEntries } from '../query';
import {
  calendarDays,
  dayAfterKey,
  dayKey,
  entriesInSpan,
  entriesOnDay,
  gridEntries,
  shiftMonth,
} from './calendar-grid';

const iso = (date: Date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

describe('calendar grid', () => {
  // One month starting on each weekday, with the Monday the grid must start on.
  it.each([
    ['Monday', 2026, 5, '2026-06-01'],
    ['Tuesday', 2025, 6, '2025-06-30'],
    ['Wednesday', 2026, 6, '2026-06-29'],
    ['Thursday', 2026, 0, '2025-12-29'],
    ['Friday', 2026, 4, '2026-04-27'],
    ['Saturday', 2026, 7, '2026-07-27'],
    ['Sunday', 2026, 2, '2026-02-23'],
  ])('a month starting on a %s begins on the Monday %s', (weekday, year, month, first) => {
    const days = calendarDays({ year, month });
    expect(days).toHaveLength(42);
    expect(new Date(year, month, 1).toLocaleDateString('en-GB', { weekday: 'long' })).toBe(weekday);
    expect(iso(days[0]!)).toBe(first);
    expect(days[0]!.getDay()).toBe(1);
    // Forty-two consecutive local days at midnight, whatever the clocks do in between.
    days.forEach((day, index) => {
      if (index > 0)
        expect(day.getDate()).toBe(
          new Date(
            days[0]!.getFullYear(),
            days[0]!.getMonth(),
            days[0]!.getDate() + index,
          ).getDate(),
        );
      expect([day.getHours(), day.getMinutes()]).toEqual([0, 0]);
    });
    // The 1st is in the first week and the month's last day in the grid.
    expect(days.findIndex((day) => day.getMonth() === month && day.getDate() === 1)).toBeLessThan(
      7,
    );
    const last = new Date(year, month + 1, 0).getDate();
    expect(days.some((day) => day.getMonth() === month && day.getDate() === last)).toBe(true);
  });

  it('moves across years', () => {
    expect(shiftMonth({ year: 2026, month: 0 }, -1)).toEqual({ year: 2025, month: 11 });
    expect(shiftMonth({ year: 2026, month: 11 }, 1)).toEqual({ year: 2027, month: 0 });
  });

  it('puts each entry under its local day, newest first, and leaves out days beyond the grid', () => {
    const early = entry({ title: 'early', date: local(2026, 2, 9, 8) });
    const late = entry({ title: 'late', date: local(2026, 2, 9, 23, 30) });
    const spill = entry({ title: 'spill', date: local(2026, 3, 2, 9) });
    const beyond = entry({ title: 'beyond', date: local(2026, 3, 20, 9) });
    const before = entry({ title: 'before', date: local(2026, 1, 22, 9) });
    const days = gridEntries([early, late, spill, beyond, before], { year: 2026, month: 2 });
    expect(days.get(dayKey(new Date(2026, 2, 9)))?.map((item) => item.title)).toEqual([
      'late',
      'early',
    ]);
    // April 2nd still shows in March's last week; April 20th and February 22nd do not.
    expect(days.get(dayKey(new Date(2026, 3, 2)))).toHaveLength(1);
    expect([...days.values()].flat().map((item) => item.title)).not.toContain('beyond');
    expect([...days.values()].flat().map((item) => item.title)).not.toContain('before');
    expect(
      entriesOnDay([early, spill, late], new Date(2026, 2, 9, 15)).map((item) => item.title),
    ).toEqual(['late', 'early']);
  });

  it('finds a span in a list sorted by date the same as by scanning', () => {
    const times = [
      local(2026, 2, 31, 23, 59),
      local(2026, 3, 1, 0, 0),
      local(2026, 2, 1, 0, 0),
      local(2026, 1, 28, 23, 59),
      local(2026, 2, 15),
      local(2026, 2, 15),
      'not a date',
    ];
    const list = times.map((date, index) => entry({ id: `span-${index}`, date }));
    const from = new Date(2026, 2, 1).getTime();
    const until = new Date(2026, 3, 1).getTime();
    const ids = (found: { id: string }[]) => found.map((item) => item.id).sort();
    const scanned = ids(entriesInSpan(list, from, until));
    expect(scanned).toEqual(['span-0', 'span-2', 'span-4', 'span-5']);
    for (const sort of ['newest', 'oldest'] as const) {
      const sorted = queryEntries(list, { sort }).entries;
      expect(ids(entriesInSpan(sorted, from, until, sort))).toEqual(scanned);
    }
  });
});

describe('calendar keys', () => {
  // From Wednesday 31 January 2024 (a leap year), and from the edges of a week.
  it.each([
    ['ArrowLeft', false, '2024-01-31', '2024-01-30'],
    ['ArrowRight', false, '2024-01-31', '2024-02-01'],
    ['ArrowUp', false, '2024-01-03', '2023-12-27'],
    ['ArrowDown', false, '2024-01-31', '2024-02-07'],
    ['Home', false, '2024-01-31', '2024-01-29'],
    ['End', false, '2024-01-31', '2024-02-04'],
    ['Home', false, '2024-01-29', '2024-01-29'],
    ['End', false, '2024-02-04', '2024-02-04'],
    ['PageDown', false, '2024-01-31', '2024-02-29'],
    ['PageUp', false, '2024-03-31', '2024-02-29'],
    ['PageUp', false, '2024-01-15', '2023-12-15'],
    ['PageDown', true, '2024-02-29', '2025-02-28'],
    ['PageUp', true, '2024-06-10', '2023-06-10'],
  ] as const)('%s (shift %s) from %s goes to %s', (key, shift, from, to) => {
    const [y, m, d] = from.split('-').map(Number) as [number, number, number];
    expect(iso(dayAfterKey(new Date(y, m - 1, d), key, shift))).toBe(to);
  });
});
