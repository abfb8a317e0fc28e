// How the companion looks. The record lives in the web view's own local storage (and, like the
// theme, is kept in the vault too, so exports carry the current style); every view that shows the
// companion reads it again when it changes.

import {
  onLocalTextChange,
  readLocalText,
  storageKeys,
  writeLocalText,
  writeStoredText,
} from '../../foundation';

export interface TamselStyle {
  color: string;
  eyes: string;
}

/** Raised on the window after this page changes the style. */
export const tamselStyleEvent = 'norv:tamselStyle';

export function defaultTamselStyle(): TamselStyle {
  return { color: 'stone', eyes: 'classic' };
}

function storedObject(text: string | null): Record<string, unknown> {
  if (text === null || text === '') return {};
  try {
    const value: unknown = JSON.parse(text);
    return value !== null && typeof value === 'object' && !Array.isArray(value)
      ? (value as Record<string, unknown>)
      : {};
  } catch {
    return {};
  }
}

/** A stored style text as a style: missing members take their defaults. */
export function parseTamselStyle(text: string | null): TamselStyle {
  const stored = storedObject(text);
  const defaults = defaultTamselStyle();
  return {
    color: typeof stored.color === 'string' ? stored.color : defaults.color,
    eyes: typeof stored.eyes === 'string' ? stored.eyes : defaults.eyes,
  };
}

let cached: { text: string | null; style: TamselStyle } | null = null;

/** The current style; the same object for as long as the stored text is unchanged. */
export function readTamselStyle(): TamselStyle {
  const text = readLocalText(storageKeys.tamselStyle);
  if (cached?.text !== text) cached = { text, style: parseTamselStyle(text) };
  return cached.style;
}

/** Merges a change into the stored style, writes it and tells every view on this page. */
export function changeTamselStyle(change: Partial<TamselStyle>): TamselStyle {
  const next: Record<string, unknown> = {
    ...storedObject(readLocalText(storageKeys.tamselStyle)),
  };
  if (typeof change.color === 'string') next.color = change.color;
  if (typeof change.eyes === 'string') next.eyes = change.eyes;
  const text = JSON.stringify(next);
  writeLocalText(storageKeys.tamselStyle, text);
  writeStoredText(storageKeys.tamselStyle, text);
  window.dispatchEvent(new Event(tamselStyleEvent));
  return readTamselStyle();
}

/** Calls `listener` when the style changes, here or in another document; returns the unsubscribe. */
export function subscribeTamselStyle(listener: () => void): () => void {
  if (typeof window === 'undefined') return () => {};
  window.addEventListener(tamselStyleEvent, listener);
  const stopStorage = onLocalTextChange(storageKeys.tamselStyle, listener);
  return () => {
    window.removeEventListener(tamselStyleEvent, listener);
    stopStorage();
  };
}
