import { useEffect, useRef } from 'react';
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

/**
 * For a part of a screen that opens in place (a form replacing its "Add" button): takes the focus
 * to its first control when it appears, and hands it back to the control that opened it (or that
 * control drawn anew) when it goes while holding the focus. Put the ref on the part's root.
 */
export function useFocusInPlace<T extends HTMLElement>() {
  const root = useRef<T>(null);
  useEffect(() => {
    const opener = markOpener();
    const part = root.current;
    part?.querySelector<HTMLElement>(firstControl)?.focus();
    return () => {
      const active = document.activeElement;
      if (!active || active === document.body || part?.contains(active)) restoreFocus(opener);
    };
  }, []);
  return root;
}

const firstControl =
  'button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), [tabindex="0"]';
