// The schedule while Quenby is open: a look shortly after start, then one every hour. There is
// no background service; a backup that is due when Quenby is closed is made at the next start.

import { useEffect, useRef } from 'react';
import type { WorkspaceLists } from '../workspace';
import { backUpIfDue } from './run';

/** After start the first screen and the journal settle before a backup competes with them. */
export const firstLookMs = 3_000;
export const lookEveryMs = 60 * 60 * 1000;

export function useAutomaticBackups(
  lists: WorkspaceLists,
  timing: { firstLookMs: number; lookEveryMs: number } = { firstLookMs, lookEveryMs },
): void {
  // The latest lists, without restarting the timers whenever an entry changes.
  const latest = useRef(lists);
  useEffect(() => {
    latest.current = lists;
  }, [lists]);
  const { firstLookMs: first, lookEveryMs: every } = timing;
  useEffect(() => {
    const look = () => void backUpIfDue(new Date(), latest.current);
    const start = window.setTimeout(look, first);
    const hourly = window.setInterval(look, every);
    return () => {
      window.clearTimeout(start);
      window.clearInterval(hourly);
    };
  }, [first, every]);
}
