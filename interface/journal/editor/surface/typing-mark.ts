// While someone types, the caret hides so the text itself holds the eye; it comes back a moment
// after the last key press, fading in over two held steps: half strength, then full. One timer,
// restarted on every key press.
//
// The steps are classes rather than a colour transition: a window drawn in software repaints the
// caret's whole line at each change, and a transition adds a repaint at its start and its end to
// every step it shows.

export const typingClass = 'quenby-editor-is-typing';
export const returningClass = 'quenby-editor-caret-returning';
export const typingRestMs = 420;
export const caretFadeMs = 140;

export interface TypingMark {
  /** Call on every key press inside the editor. */
  keyPressed(): void;
  dispose(): void;
}

export function createTypingMark(element: HTMLElement): TypingMark {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let typing = false;
  const shown = () => {
    timer = undefined;
    element.classList.remove(returningClass);
  };
  const settle = () => {
    typing = false;
    element.classList.replace(typingClass, returningClass);
    timer = setTimeout(shown, caretFadeMs);
  };
  return {
    keyPressed() {
      // Touching the class list only when it changes keeps a key press free of style work.
      if (timer !== undefined) clearTimeout(timer);
      if (!typing) {
        typing = true;
        element.classList.remove(returningClass);
        element.classList.add(typingClass);
      }
      timer = setTimeout(settle, typingRestMs);
    },
    dispose() {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
      typing = false;
      element.classList.remove(typingClass, returningClass);
    },
  };
}
