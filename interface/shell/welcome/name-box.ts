// The rules of the workspace-name box on the welcome screen, kept apart from the component.

/** The name the box holds at most; storing it keeps fewer (see `normaliseProfileName`). */
export const nameBoxLimit = 48;
export const defaultWorkspaceName = 'Personal';

export type NameStatus = 'idle' | 'saved' | 'error';

export interface NameBoxState {
  name: string;
  typing: boolean;
  /** The next text typed or pasted replaces the name instead of following it. */
  replaceNext: boolean;
  status: NameStatus;
}

export function nameBoxStart(name: string): NameBoxState {
  return { name, typing: false, replaceNext: false, status: 'idle' };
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
  return { ...state, typing: true, replaceNext: state.name.trim() === defaultWorkspaceName };
}

export function stopTyping(state: NameBoxState): NameBoxState {
  return state.typing ? { ...state, typing: false, replaceNext: false } : state;
}

/** Typed or pasted text: every run of white space becomes one space; the name keeps 48 units. */
export function insertName(state: NameBoxState, text: string): NameBoxState {
  const inserted = text.replace(/\s+/g, ' ');
  if (inserted === '') return state;
  const name = cut(state.replaceNext ? inserted : state.name + inserted, nameBoxLimit);
  return { ...state, name, replaceNext: false, status: 'idle' };
}

export function removeLast(state: NameBoxState): NameBoxState {
  const chars = [...state.name];
  chars.pop();
  return { ...state, name: chars.join(''), replaceNext: false, status: 'idle' };
}

export function clearName(state: NameBoxState): NameBoxState {
  return { ...state, name: '', replaceNext: false, status: 'idle' };
}

/** What a save hands to the profile: the trimmed name cut to 48, or the default when blank. */
export function nameToSave(name: string): string {
  return cut(name.trim(), nameBoxLimit).trim() || defaultWorkspaceName;
}

/** The state after a save: the name as it was stored, or the error status when it failed. */
export function afterSave(state: NameBoxState, stored: string | null): NameBoxState {
  if (stored === null) return { ...state, typing: false, replaceNext: false, status: 'error' };
  return { name: stored, typing: false, replaceNext: false, status: 'saved' };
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
