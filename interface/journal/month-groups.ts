// Month groups for the journal browser's list.

import { localDay, monthYearLabel } from './dates';
import { timesOf } from './entry-memo';
import type { Entry, MonthGroup } from './records';

// Formatting a label costs more than grouping a month's entries; there are only so many months.
const labels = new Map<string, string>();

function labelOf(key: string, year: number, month: number, locale: string | undefined): string {
  const id = `${locale ?? ''}|${key}`;
  let label = labels.get(id);
  if (label === undefined) {
    label = monthYearLabel(year, month, locale);
    labels.set(id, label);
  }
  return label;
}

/**
 * Groups entries by their local year and month. Groups come in the order of their first entry
 * and keep their entries in the given order.
 */
export function groupByMonth(entries: readonly Entry[], locale?: string): MonthGroup[] {
  const times = timesOf(entries);
  const groups: MonthGroup[] = [];
  const byKey = new Map<string, MonthGroup>();
  // Sorted lists run month by month: while entries stay inside the last month's bounds, no
  // calendar arithmetic is needed.
  let last: { start: number; end: number; group: MonthGroup } | undefined;
  for (let at = 0; at < entries.length; at += 1) {
    const entry = entries[at]!;
    let time = times[at]!;
    if (last && time >= last.start && time < last.end) {
      last.group.entries.push(entry);
      continue;
    }
    if (Number.isNaN(time)) time = Date.now();
    const date = new Date(time);
    const year = date.getFullYear();
    const month = date.getMonth();
    const key = `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}`;
    let group = byKey.get(key);
    if (!group) {
      group = { key, label: labelOf(key, year, month, locale), entries: [] };
      byKey.set(key, group);
      groups.push(group);
    }
    group.entries.push(entry);
    last = {
      start: localDay(year, month, 1).getTime(),
      end: localDay(year, month + 1, 1).getTime(),
      group,
    };
  }
  return groups;
}
