// The list view as one run of rows (month headings and entries) with fixed heights, so only the
// rows on screen need to exist in the page however long the journal is. The layout keeps one
// offset per month, not one object per row: a keystroke over decades of entries stays cheap.

import type { Entry, MonthGroup } from '../records';

export type ListRow =
  | { kind: 'month'; key: string; label: string; top: number; height: number }
  | { kind: 'entry'; key: string; entry: Entry; top: number; height: number };

export interface ListLayout {
  groups: readonly MonthGroup[];
  /** Where each month's heading starts, in pixels. */
  tops: number[];
  /** The index of each month's heading among all rows. */
  firstRows: number[];
  rowCount: number;
  height: number;
}

export const monthRowHeight = 52;
export const entryRowHeight = 104;

export function layoutRows(groups: readonly MonthGroup[]): ListLayout {
  const tops: number[] = [];
  const firstRows: number[] = [];
  let top = 0;
  let row = 0;
  for (const group of groups) {
    tops.push(top);
    firstRows.push(row);
    top += monthRowHeight + group.entries.length * entryRowHeight;
    row += 1 + group.entries.length;
  }
  return { groups, tops, firstRows, rowCount: row, height: top };
}

/** The last index whose value is at most `value` (values ascending), or -1. */
function lastAtMost(values: readonly number[], value: number): number {
  let low = 0;
  let high = values.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (values[middle]! <= value) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

/** The index of the row that holds the pixel `offset` (clamped to the list). */
function rowAt(layout: ListLayout, offset: number): number {
  if (layout.rowCount === 0) return 0;
  const group = Math.max(0, lastAtMost(layout.tops, offset));
  const inside = offset - layout.tops[group]! - monthRowHeight;
  const size = layout.groups[group]!.entries.length;
  const within = inside < 0 ? 0 : Math.min(size, 1 + Math.floor(inside / entryRowHeight));
  return Math.min(layout.rowCount - 1, layout.firstRows[group]! + within);
}

/**
 * The rows to draw for a viewport at `scrollTop` of `viewport` pixels, with `overscan` pixels
 * drawn beyond each edge so a fast scroll does not show blank space: [start, end).
 */
export function visibleRange(
  layout: ListLayout,
  scrollTop: number,
  viewport: number,
  overscan: number,
): [number, number] {
  if (layout.rowCount === 0) return [0, 0];
  const start = rowAt(layout, Math.max(0, scrollTop - overscan));
  const end = rowAt(layout, scrollTop + viewport + overscan) + 1;
  return [start, end];
}

/** The rows [start, end), each with a key unique among them. */
export function rowsBetween(layout: ListLayout, start: number, end: number): ListRow[] {
  const rows: ListRow[] = [];
  if (start >= end) return rows;
  // Imported data may hold one id twice; each drawn row still needs a key of its own.
  const seen = new Set<string>();
  let group = Math.max(0, lastAtMost(layout.firstRows, start));
  let index = start;
  while (index < end && group < layout.groups.length) {
    const { key, label, entries } = layout.groups[group]!;
    const first = layout.firstRows[group]!;
    for (let within = index - first; within <= entries.length && index < end; within += 1) {
      if (within === 0) {
        rows.push({
          kind: 'month',
          key: `m:${key}`,
          label,
          top: layout.tops[group]!,
          height: monthRowHeight,
        });
      } else {
        const entry = entries[within - 1]!;
        let rowKey = `e:${entry.id}`;
        while (seen.has(rowKey)) rowKey += '+';
        seen.add(rowKey);
        const top = layout.tops[group]! + monthRowHeight + (within - 1) * entryRowHeight;
        rows.push({ kind: 'entry', key: rowKey, entry, top, height: entryRowHeight });
      }
      index += 1;
    }
    group += 1;
  }
  return rows;
}
