// While someone types, the caret hides so the text itself holds the eye; it comes back a moment
// after the last key press. One timer, restarted on every key press.

export const typingClass = 'quenby-editor-is-typing';
export const typingRestMs = 420;

export interface TypingMark {
  /** Call on every key press inside the editor. */
  keyPressed(): void;
  dispose(): void;
}

export function createTypingMark(element: HTMLElement): TypingMark {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const settle = () => {
    timer = undefined;
    element.classList.remove(typingClass);
  };
  return {
    keyPressed() {
      // Touching the class list only when it changes keeps a key press free of style work.
      if (timer === undefined) element.classList.add(typingClass);
      else clearTimeout(timer);
      timer = setTimeout(settle, typingRestMs);
    },
    dispose() {
      if (timer !== undefined) clearTimeout(timer);
      settle();
    },
  };
}
