// Drives a QuietTextField in a test document the way a browser would: keys go to the focused native
// field, typed text lands in it and raises `input`, input methods compose in it. Screen tests use
// these instead of raising events on the window, which no real key press does.
import { act, fireEvent } from '@testing-library/react';

type NativeField = HTMLInputElement | HTMLTextAreaElement;

const asField = (element: HTMLElement) => element as NativeField;

/** A pointer press on the box, as a click starts it. */
export function pressBox(field: HTMLElement): void {
  fireEvent.pointerDown(field, { button: 0 });
}

/**
 * Text the platform puts into the field in one piece, at its selection (a typed character, or an
 * input method's commit that came without composition events).
 */
export function insertNative(field: HTMLElement, text: string): void {
  // Only text fields take text; a key on a button or the page types nothing.
  if (!(field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement)) return;
  const el = asField(field);
  const before = new InputEvent('beforeinput', {
    inputType: 'insertText',
    data: text,
    bubbles: true,
    cancelable: true,
  });
  if (!fireEvent(el, before)) return;
  const start = el.selectionStart ?? el.value.length;
  const end = el.selectionEnd ?? start;
  el.value = el.value.slice(0, start) + text + el.value.slice(end);
  el.setSelectionRange(start + text.length, start + text.length);
  fireEvent(el, new InputEvent('input', { inputType: 'insertText', data: text, bubbles: true }));
}

/** A key press in the field; a text key the box leaves alone types its character. */
export function pressKey(field: HTMLElement, key: string, init: KeyboardEventInit = {}): boolean {
  const handled = !fireEvent.keyDown(field, { key, ...init });
  const text = [...key].length === 1 && !init.ctrlKey && !init.metaKey && !init.altKey;
  if (!handled && text) insertNative(field, key);
  return handled;
}

/** Types each character of `text` as its own key press. */
export function typeText(field: HTMLElement, text: string): void {
  for (const character of text) pressKey(field, character);
}

/** Lets the timers a commit leaves behind run. */
export async function settleInput(): Promise<void> {
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

/**
 * An input method composing at the field's selection: each of `steps` shows in the field in turn,
 * then `commit` replaces it. `order` picks the engine: Chromium has the committed text in the field
 * before `compositionend`, WebKit puts it there afterwards and raises `input` for it.
 */
export async function compose(
  field: HTMLElement,
  steps: string[],
  commit: string,
  order: 'chromium' | 'webkit' = 'chromium',
): Promise<void> {
  const el = asField(field);
  const start = el.selectionStart ?? el.value.length;
  const end = el.selectionEnd ?? start;
  const prefix = el.value.slice(0, start);
  const suffix = el.value.slice(end);
  const show = (text: string, composing: boolean, inputType: string) => {
    el.value = prefix + text + suffix;
    el.setSelectionRange(start + text.length, start + text.length);
    fireEvent(el, new InputEvent('input', { inputType, data: text, isComposing: composing }));
  };
  fireEvent(el, new CompositionEvent('compositionstart', { data: '' }));
  for (const step of steps) {
    fireEvent(el, new CompositionEvent('compositionupdate', { data: step }));
    show(step, true, 'insertCompositionText');
  }
  if (order === 'chromium') {
    show(commit, true, 'insertCompositionText');
    fireEvent(el, new CompositionEvent('compositionend', { data: commit }));
  } else {
    fireEvent(el, new CompositionEvent('compositionend', { data: commit }));
    show(commit, false, 'insertFromComposition');
  }
  await settleInput();
}
