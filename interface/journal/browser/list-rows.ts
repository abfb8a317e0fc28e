// The list view as one flat run of rows (month headings and entries) with fixed heights, so
// only the rows on screen need to exist in the page however long the journal is.

import type { Entry, MonthGroup } from '../records';

export type ListRow =
  | { kind: 'month'; key: string; label: string; top: number; height: number }
  | { kind: 'entry'; key: string; entry: Entry; top: number; height: number };

export interface ListLayout {
  rows: ListRow[];
  height: number;
}

export const monthRowHeight = 52;
export const entryRowHeight = 104;

export function layoutRows(groups: readonly MonthGroup[]): ListLayout {
  const rows: ListRow[] = [];
  // Imported data may hold one id twice; every row still needs a key of its own.
  const seen = new Set<string>();
  let top = 0;
  for (const group of groups) {
    rows.push({
      kind: 'month',
      key: `m:${group.key}`,
      label: group.label,
      top,
      height: monthRowHeight,
    });
    top += monthRowHeight;
    for (const entry of group.entries) {
      let key = `e:${entry.id}`;
      while (seen.has(key)) key += '+';
      seen.add(key);
      rows.push({ kind: 'entry', key, entry, top, height: entryRowHeight });
      top += entryRowHeight;
    }
  }
  return { rows, height: top };
}

/** The first row whose bottom edge is below `offset`. */
function firstRowBelow(rows: readonly ListRow[], offset: number): number {
  let low = 0;
  let high = rows.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    const row = rows[middle]!;
    if (row.top + row.height <= offset) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * The rows to draw for a viewport at `scrollTop` of `viewport` pixels, with `overscan` pixels
 * drawn beyond each edge so a fast scroll does not show blank space: [start, end).
 */
export function visibleRange(
  rows: readonly ListRow[],
  scrollTop: number,
  viewport: number,
  overscan: number,
): [number, number] {
  const start = firstRowBelow(rows, Math.max(0, scrollTop - overscan));
  const end = firstRowBelow(rows, scrollTop + viewport + overscan);
  return [start, Math.min(rows.length, end + 1)];
}
