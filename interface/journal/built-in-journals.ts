// The two journals every workspace starts with.

import { localDay } from './dates';
import type { Journal } from './records';

export const everydayJournalId = 'everyday';

/** The built-in journals for the year of `now`. */
export function createBuiltInJournals(now: Date = new Date()): Journal[] {
  const year = now.getFullYear();
  const createdAt = localDay(year, 0, 1).toISOString();
  return [
    {
      id: everydayJournalId,
      name: 'Everyday',
      color: 'oklch(0.75 0.02 250)',
      description: 'The default home for anything you write.',
      isDefault: true,
      autoRule: { kind: 'manual' },
      createdAt,
    },
    {
      id: `year-${String(year).padStart(4, '0')}`,
      name: String(year),
      color: 'oklch(0.78 0.06 55)',
      description: `Entries dated in ${year}.`,
      autoRule: { kind: 'year', year },
      createdAt,
    },
  ];
}

// Fixed when the interface loads: a running interface keeps its year across New Year.
const loadedBuiltIns = createBuiltInJournals();

/** A fresh copy of the built-in journals, safe to change. */
export function builtInJournals(): Journal[] {
  return loadedBuiltIns.map((journal) => ({ ...journal, autoRule: { ...journal.autoRule } }));
}

/** The id of the built-in journal of the year the interface was loaded in. */
export const builtInYearJournalId = loadedBuiltIns[1]!.id;
