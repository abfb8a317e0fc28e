import { describe, expect, it } from 'vitest';
import {
  activeFilterCount,
  browserQuery,
  canClear,
  initialFilters,
  type BrowserFilters,
} from './filters';

describe('filter badge', () => {
  it.each<[string, Partial<BrowserFilters>, number]>([
    ['nothing set', {}, 0],
    ['a from date', { from: '2026-03-01' }, 1],
    ['both dates', { from: '2026-03-01', to: '2026-03-31' }, 2],
    ['private only', { privacy: 'private' }, 1],
    ['excluded from AI', { aiAccess: 'excluded' }, 1],
    ['unlocked only', { lockState: 'unlocked' }, 1],
    ['recently edited', { sort: 'updatedNewest' }, 1],
    [
      'everything',
      {
        from: '2026-03-01',
        to: '2026-03-31',
        privacy: 'notPrivate',
        aiAccess: 'included',
        lockState: 'locked',
        sort: 'title',
      },
      6,
    ],
  ])('counts %s as %i', (_, changes, count) => {
    expect(activeFilterCount({ ...initialFilters, ...changes })).toBe(count);
  });

  it('offers Clear for a search text without counting it, but not for blank space', () => {
    expect(activeFilterCount(initialFilters)).toBe(0);
    expect(canClear('rain', initialFilters)).toBe(true);
    expect(canClear('   ', initialFilters)).toBe(false);
    expect(canClear('', { ...initialFilters, sort: 'updatedNewest' })).toBe(true);
  });

  it('leaves empty dates out of the query', () => {
    expect(browserQuery('all', 'rain', initialFilters)).not.toHaveProperty('dateFrom');
    expect(browserQuery('j-1', '', { ...initialFilters, to: '2026-03-09' })).toMatchObject({
      journalId: 'j-1',
      dateTo: '2026-03-09',
    });
  });
});
