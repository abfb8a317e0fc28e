// Where focus goes when the control that held it closes a dialog, turns disabled or disappears:
// back to the control that opened the dialog, or else to its nearest sensible neighbour, so the
// next Tab continues from where the user was rather than from the top of the page.

const focusableSelector = [
  'a[href]',
  'button',
  'input:not([type="hidden"])',
  'select',
  'textarea',
  'summary',
  '[contenteditable="true"]',
  '[tabindex]',
].join(', ');

/** A focused control and the chain of elements around it, taken while it was on the page. */
export interface FocusMark {
  element: HTMLElement;
  /** Its ancestors, nearest first, up to (not including) the body. */
  ancestors: HTMLElement[];
}

export function markFocus(element: Element | null): FocusMark | null {
  if (!(element instanceof HTMLElement) || element === element.ownerDocument.body) return null;
  const ancestors: HTMLElement[] = [];
  for (let at = element.parentElement; at && at !== at.ownerDocument.body; at = at.parentElement) {
    ancestors.push(at);
  }
  return { element, ancestors };
}

/** Whether `element` is on the page, shown, enabled and can take the focus. */
export function canTakeFocus(element: Element): boolean {
  if (!(element instanceof HTMLElement) || !element.isConnected) return false;
  if (!element.matches(focusableSelector)) return false;
  if (element.matches(':disabled') || element.closest('[inert], [hidden]')) return false;
  // Nothing drawn (display: none, or a detached layout) cannot hold the focus.
  if (typeof element.getClientRects === 'function' && element.getClientRects().length === 0) {
    // jsdom lays nothing out; there every connected element counts as shown.
    if (!isWithoutLayout(element)) return false;
  }
  return true;
}

function isWithoutLayout(element: HTMLElement): boolean {
  return element.ownerDocument.body.getClientRects().length === 0;
}

const tabbable = (element: Element): boolean =>
  canTakeFocus(element) &&
  (element as HTMLElement).tabIndex >= 0 &&
  element.getAttribute('aria-disabled') !== 'true' &&
  !element.closest('[aria-hidden="true"]');

const nameOf = (element: Element) =>
  `${element.tagName}|${element.getAttribute('aria-label') ?? ''}|${element.textContent?.trim() ?? ''}`;

function sameControl(candidate: Element, gone: Element): boolean {
  return nameOf(candidate) === nameOf(gone);
}

// A control of the same look whose name begins with the same word: "Rename Monday" drawn anew
// as "Rename Tuesday" once the rename it opened has saved.
const kindOf = (element: Element) =>
  `${element.tagName}|${element.className}|${(element.getAttribute('aria-label') ?? element.textContent ?? '').trim().split(/\s+/)[0] ?? ''}`;

function sameKind(candidate: Element, gone: Element): boolean {
  return kindOf(candidate) === kindOf(gone);
}

/**
 * The control focus should go to in place of the marked one, which is disabled, hidden or gone:
 * inside the closest surrounding element that still holds a usable control, the next one after
 * it (or the one just before, at the end of a group); when the marked control left the page, the
 * first control of that element. The page's body as a whole is never a neighbour.
 */
export function nearestNeighbour(mark: FocusMark): HTMLElement | null {
  const { element } = mark;
  for (const ancestor of mark.ancestors) {
    if (!ancestor.isConnected) continue;
    if (ancestor.id === 'root') return null;
    const candidates = Array.from(ancestor.querySelectorAll(focusableSelector)).filter(
      (candidate): candidate is HTMLElement => candidate !== element && tabbable(candidate),
    );
    if (candidates.length === 0) continue;
    if (!element.isConnected || !ancestor.contains(element)) {
      // The same control drawn anew (a button that went away while a form was open and came
      // back when it closed) is the control itself.
      return (
        candidates.find((candidate) => sameControl(candidate, element)) ??
        candidates.find((candidate) => sameKind(candidate, element)) ??
        candidates[0] ??
        null
      );
    }
    const after = candidates.find(
      (candidate) =>
        (element.compareDocumentPosition(candidate) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0,
    );
    return after ?? candidates[candidates.length - 1] ?? null;
  }
  return null;
}

const insideOverlay = (element: Element) =>
  element.closest('[role="dialog"], [role="alertdialog"], [data-radix-popper-content-wrapper]') !==
  null;

// How long a control that is only disabled for a moment (while its action runs) is waited for.
const briefDisableMs = 10_000;

/**
 * Moves the focus back to `element` once it is enabled again, if the focus still rests on the
 * stand-in it was lent to: an action that disables its own button for a moment does not leave
 * the user somewhere else.
 */
function returnWhenEnabled(element: HTMLElement, standIn: HTMLElement | null) {
  const view = element.ownerDocument.defaultView;
  if (!view) return;
  const observer = new view.MutationObserver(() => {
    if (!element.isConnected) return stop();
    if (!canTakeFocus(element)) return;
    const active = element.ownerDocument.activeElement;
    if (active === standIn || active === element.ownerDocument.body || active === null) {
      element.focus();
    }
    stop();
  });
  const timer = view.setTimeout(() => stop(), briefDisableMs);
  function stop() {
    observer.disconnect();
    view?.clearTimeout(timer);
  }
  observer.observe(element, { attributes: true, attributeFilter: ['disabled', 'hidden', 'inert'] });
}

/** Puts the focus back on the marked control, or on its nearest neighbour; false when neither. */
export function restoreFocus(mark: FocusMark | null): boolean {
  if (!mark) return false;
  if (canTakeFocus(mark.element)) {
    mark.element.focus();
    return mark.element.ownerDocument.activeElement === mark.element;
  }
  const { element } = mark;
  const target = nearestNeighbour(mark);
  target?.focus();
  if (element.isConnected) returnWhenEnabled(element, target);
  return target !== null && target.ownerDocument.activeElement === target;
}

// The last control outside dialogs and pop-ups that held the focus, for a dialog that opens while
// the focus rests on the body (one opened a moment after another closed).
let lastOnThePage: FocusMark | null = null;

/** The opener of a dialog about to open: the focused control, or the last one on the page. */
export function markOpener(doc: Document = document): FocusMark | null {
  const active = doc.activeElement;
  if (active && active !== doc.body) return markFocus(active);
  return lastOnThePage;
}

/**
 * Watches the page for a focused control that turns disabled or leaves it, leaving the focus on
 * the body, and moves the focus to the control's nearest neighbour. Dialogs and pop-ups hand the
 * focus back themselves and are left to do so. Returns the function that stops the watch.
 */
export function keepFocusOnThePage(doc: Document = document): () => void {
  let last: FocusMark | null = null;
  let pending: number | undefined;
  const view = doc.defaultView;
  if (!view) return () => {};

  const onFocusIn = (event: FocusEvent) => {
    const target = event.target;
    // A heading or region given the focus as a starting point is no control: when it goes, the
    // focus is not moved onto some control near it (one that Enter would then press).
    if (target instanceof HTMLElement && target.tabIndex < 0 && !target.isContentEditable) {
      last = null;
      return;
    }
    if (target instanceof Element && !insideOverlay(target)) {
      last = markFocus(target);
      lastOnThePage = last;
    } else last = null;
  };
  const check = () => {
    pending = undefined;
    const active = doc.activeElement;
    if (active && active !== doc.body && active !== last?.element) return;
    if (!last || canTakeFocus(last.element)) return;
    const mark = last;
    last = null;
    restoreFocus(mark);
  };
  // The check waits for the current task to end, so a screen that moves the focus itself in the
  // same step (a form that opens with its first field focused) keeps its choice.
  // Typing changes the page all the time: only a change that cost the control its focus (or
  // left it disabled) schedules a check.
  const observer = new view.MutationObserver(() => {
    if (pending !== undefined || !last) return;
    const active = doc.activeElement;
    const lost =
      !active || active === doc.body || (active === last.element && !canTakeFocus(active));
    if (lost) pending = view.setTimeout(check, 0);
  });
  doc.addEventListener('focusin', onFocusIn);
  observer.observe(doc.body, {
    subtree: true,
    childList: true,
    attributes: true,
    attributeFilter: ['disabled', 'hidden', 'inert'],
  });
  return () => {
    doc.removeEventListener('focusin', onFocusIn);
    observer.disconnect();
    if (pending !== undefined) view.clearTimeout(pending);
  };
}
