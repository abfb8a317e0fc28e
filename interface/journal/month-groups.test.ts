import { describe, expect, it } from 'vitest';
import { groupByMonth } from './month-groups';
import { entry, local } from './testing/fixtures';

describe('groupByMonth', () => {
  it('groups by local month in order of first entry, with zero-based month keys', () => {
    const entries = [
      entry({ id: 'mar-last', date: local(2026, 2, 31, 23, 30) }),
      entry({ id: 'jan', date: local(2026, 0, 15) }),
      entry({ id: 'mar-first', date: local(2026, 2, 1, 0, 10) }),
      entry({ id: 'feb-last', date: local(2026, 1, 28, 23, 59) }),
      entry({ id: 'dec', date: local(2025, 11, 31, 23, 59) }),
      entry({ id: 'jan-again', date: local(2026, 0, 1, 0, 0) }),
    ];
    const groups = groupByMonth(entries, 'en-US');
    expect(
      groups.map((group) => [group.key, group.label, group.entries.map((item) => item.id)]),
    ).toEqual([
      ['2026-02', 'March 2026', ['mar-last', 'mar-first']],
      ['2026-00', 'January 2026', ['jan', 'jan-again']],
      ['2026-01', 'February 2026', ['feb-last']],
      ['2025-11', 'December 2025', ['dec']],
    ]);
  });

  it('gives nothing for no entries', () => {
    expect(groupByMonth([])).toEqual([]);
  });
});
