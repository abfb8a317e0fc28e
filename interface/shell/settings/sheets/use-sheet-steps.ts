import { useCallback, useEffect, useRef, useState } from 'react';
import { sheetStepMs, type SheetRequest } from './sheet-requests';

/**
 * One sheet at a time, with a pause between steps: `step` closes whatever is open and runs the
 * next step (opening a sheet, a file chooser, an action) after the pause. Pending steps are
 * dropped when the screen goes away.
 */
export function useSheetSteps() {
  const [sheet, setSheet] = useState<SheetRequest | null>(null);
  const timers = useRef(new Set<number>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) window.clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const later = useCallback((next: () => void) => {
    const timer = window.setTimeout(() => {
      timers.current.delete(timer);
      next();
    }, sheetStepMs);
    timers.current.add(timer);
  }, []);

  /** Closes the open sheet and runs `next` after the pause. */
  const step = useCallback(
    (next: () => void) => {
      setSheet(null);
      later(next);
    },
    [later],
  );

  /** Shows a sheet now; callers use it when nothing else is open. */
  const show = useCallback((request: SheetRequest) => setSheet(request), []);
  const close = useCallback(() => setSheet(null), []);

  return { sheet, show, close, step, later };
}
