// The rules of the workspace-name box on the welcome screen, kept apart from the component.

/** The name the box holds at most; storing it keeps fewer (see `normaliseProfileName`). */
export const nameBoxLimit = 48;
export const defaultWorkspaceName = 'Personal';

export type NameStatus = 'idle' | 'saved' | 'error';

export interface NameBoxState {
  name: string;
  /** Where typed text goes, in UTF-16 units from the start; always between two characters. */
  caret: number;
  typing: boolean;
  /** The next text typed or pasted replaces the name instead of following it. */
  replaceNext: boolean;
  status: NameStatus;
}

export function nameBoxStart(name: string): NameBoxState {
  return { name, caret: name.length, typing: false, replaceNext: false, status: 'idle' };
}

const segmenter =
  typeof Intl !== 'undefined' && 'Segmenter' in Intl
    ? new Intl.Segmenter(undefined, { granularity: 'grapheme' })
    : null;

/** The places between characters as the reader sees them: 0, …, text.length. */
function boundaries(text: string): number[] {
  const out = [0];
  if (segmenter) {
    for (const { index, segment } of segmenter.segment(text)) out.push(index + segment.length);
  } else {
    let at = 0;
    for (const ch of text) out.push((at += ch.length));
  }
  return out;
}

/** Cut to `limit` code units without leaving half of a pair behind. */
function cut(text: string, limit: number): string {
  let out = text.slice(0, limit);
  if (/[\uD800-\uDBFF]$/.test(out)) out = out.slice(0, -1);
  return out;
}

/** Typing starts: the default name is replaced by the first text, any other name grows. */
export function startTyping(state: NameBoxState): NameBoxState {
  if (state.typing) return state;
  return {
    ...state,
    caret: state.name.length,
    typing: true,
    replaceNext: state.name.trim() === defaultWorkspaceName,
  };
}

/** The arrow keys, Home and End move the caret, one character as the reader sees it at a time. */
export function moveCaret(
  state: NameBoxState,
  to: 'left' | 'right' | 'start' | 'end',
): NameBoxState {
  const places = boundaries(state.name);
  let caret = state.caret;
  if (to === 'start') caret = 0;
  else if (to === 'end') caret = state.name.length;
  else if (to === 'left') caret = [...places].reverse().find((place) => place < state.caret) ?? 0;
  else caret = places.find((place) => place > state.caret) ?? state.name.length;
  // Moving the caret means the name is being edited, not replaced.
  return { ...state, caret, replaceNext: false };
}

export function stopTyping(state: NameBoxState): NameBoxState {
  return state.typing ? { ...state, typing: false, replaceNext: false } : state;
}

/** Typed or pasted text: every run of white space becomes one space; the name keeps 48 units. */
export function insertName(state: NameBoxState, text: string): NameBoxState {
  const inserted = text.replace(/\s+/g, ' ');
  if (inserted === '') return state;
  const before = state.replaceNext ? '' : state.name.slice(0, state.caret);
  const after = state.replaceNext ? '' : state.name.slice(state.caret);
  // What does not fit is cut from the inserted text, so the rest of the name stays whole.
  const room = Math.max(0, nameBoxLimit - before.length - after.length);
  const fitted = cut(inserted, room);
  const name = before + fitted + after;
  return {
    ...state,
    name,
    caret: before.length + fitted.length,
    replaceNext: false,
    status: 'idle',
  };
}

/** Backspace: the character before the caret goes. */
export function removeLast(state: NameBoxState): NameBoxState {
  const from = [...boundaries(state.name)].reverse().find((place) => place < state.caret);
  if (from === undefined) return { ...state, replaceNext: false, status: 'idle' };
  const name = state.name.slice(0, from) + state.name.slice(state.caret);
  return { ...state, name, caret: from, replaceNext: false, status: 'idle' };
}

export function clearName(state: NameBoxState): NameBoxState {
  return { ...state, name: '', caret: 0, replaceNext: false, status: 'idle' };
}

/** What a save hands to the profile: the trimmed name cut to 48, or the default when blank. */
export function nameToSave(name: string): string {
  return cut(name.trim(), nameBoxLimit).trim() || defaultWorkspaceName;
}

/** The state after a save: the name as it was stored, or the error status when it failed. */
export function afterSave(state: NameBoxState, stored: string | null): NameBoxState {
  if (stored === null) return { ...state, typing: false, replaceNext: false, status: 'error' };
  return { name: stored, caret: stored.length, typing: false, replaceNext: false, status: 'saved' };
}

/** The avatar's letter: the first character of the trimmed name (or of the default), upper-cased. */
export function avatarLetter(name: string): string {
  const first = [...(name.trim() || defaultWorkspaceName)][0];
  return first ? first.toUpperCase() : 'P';
}

export const nameStatusTexts = {
  saved: 'Saved on this device.',
  error: 'Quenby could not save that name yet. You can still continue.',
  typing: 'Typing now. Press Enter to save, Escape to stop, or Continue when ready.',
  idle: 'Click the name area and type any name you like.',
} as const;

export function nameStatusText(state: NameBoxState): string {
  if (state.status !== 'idle') return nameStatusTexts[state.status];
  return state.typing ? nameStatusTexts.typing : nameStatusTexts.idle;
}
