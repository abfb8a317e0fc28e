// The journal browser's filter state: what the filter panel holds, how many filters are active,
// and the query the result list is made from.

import type {
  QueryAiAccess,
  QueryLockState,
  QueryOptions,
  QuerySort,
  QueryVisibility,
} from '../records';

export interface BrowserFilters {
  /** Calendar-date texts (2026-03-09), or empty. */
  from: string;
  to: string;
  privacy: QueryVisibility;
  aiAccess: QueryAiAccess;
  lockState: QueryLockState;
  sort: QuerySort;
}

export const initialFilters: BrowserFilters = {
  from: '',
  to: '',
  privacy: 'all',
  aiAccess: 'all',
  lockState: 'all',
  sort: 'newest',
};

/** The number on the "Filters" badge. The search text is not a filter. */
export function activeFilterCount(filters: BrowserFilters): number {
  let count = 0;
  if (filters.from !== '') count += 1;
  if (filters.to !== '') count += 1;
  if (filters.privacy !== 'all') count += 1;
  if (filters.aiAccess !== 'all') count += 1;
  if (filters.lockState !== 'all') count += 1;
  if (filters.sort !== 'newest') count += 1;
  return count;
}

/** Whether "Clear" has anything to clear. */
export function canClear(search: string, filters: BrowserFilters): boolean {
  return search.trim() !== '' || activeFilterCount(filters) > 0;
}

export function browserQuery(
  journalId: string,
  search: string,
  filters: BrowserFilters,
): QueryOptions {
  return {
    journalId,
    text: search,
    ...(filters.from !== '' ? { dateFrom: filters.from } : {}),
    ...(filters.to !== '' ? { dateTo: filters.to } : {}),
    visibility: filters.privacy,
    aiAccess: filters.aiAccess,
    locked: filters.lockState,
    sort: filters.sort,
  };
}

// The choices of each filter, in the order the panel lists them; their names are in the tables.
export const privacyChoices: readonly QueryVisibility[] = ['all', 'private', 'notPrivate'];
export const aiAccessChoices: readonly QueryAiAccess[] = ['all', 'included', 'excluded'];
export const lockStateChoices: readonly QueryLockState[] = ['all', 'locked', 'unlocked'];
export const sortChoices: readonly QuerySort[] = ['newest', 'oldest', 'updatedNewest', 'title'];
