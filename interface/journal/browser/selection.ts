// Bulk selection in the list: only selected entries that are listed right now count, and only
// they are deleted.

import type { Entry } from '../records';

/** The selected entries among those listed, in list order. */
export function listedSelection(listed: readonly Entry[], selected: ReadonlySet<string>): Entry[] {
  if (selected.size === 0) return [];
  return listed.filter((entry) => selected.has(entry.id));
}

/** Whether every listed entry is selected (and there is at least one). */
export function allListedSelected(
  listed: readonly Entry[],
  selected: ReadonlySet<string>,
): boolean {
  return listed.length > 0 && listed.every((entry) => selected.has(entry.id));
}

export function toggled(selected: ReadonlySet<string>, id: string): Set<string> {
  const next = new Set(selected);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}
