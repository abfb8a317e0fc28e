import { useRef } from 'react';
import { markOpener, restoreFocus, type FocusMark } from './focus-return';

/**
 * For a dialog that may open from state rather than from its own trigger: remembers the control
 * that had the focus when it opened and hands the focus back to it (or to its nearest neighbour)
 * when it closes. Spread the result onto the dialog's content.
 */
export function useReturnFocus() {
  const opener = useRef<FocusMark | null>(null);
  return {
    onOpenAutoFocus: () => {
      // Runs before the dialog moves the focus inside, so the opener still holds it.
      opener.current = markOpener();
    },
    onCloseAutoFocus: (event: Event) => {
      const mark = opener.current;
      opener.current = null;
      // A dialog that moved the focus on purpose as it closed keeps that choice.
      const active = document.activeElement;
      if (active && active !== document.body) {
        event.preventDefault();
        return;
      }
      if (restoreFocus(mark)) event.preventDefault();
    },
  };
}
