// How editor text looks on this device: one setting shared by every editor, kept with the
// preferences and announced to every mounted editor when it changes.

import type { CSSProperties } from 'react';
import { readStoredText, storageKeys, writeStoredText } from '../../../foundation';

export const typefaces = ['serif', 'sans'] as const;
export const sizes = ['small', 'comfortable', 'large'] as const;
export const alignments = ['left', 'center', 'justify'] as const;

export type EditorTypeface = (typeof typefaces)[number];
export type EditorSize = (typeof sizes)[number];
export type EditorAlignment = (typeof alignments)[number];

export interface EditorAppearance {
  typeface: EditorTypeface;
  size: EditorSize;
  alignment: EditorAlignment;
}

export const defaultAppearance: EditorAppearance = {
  typeface: 'serif',
  size: 'comfortable',
  alignment: 'left',
};

/** Body size, title size and line height for each size choice. */
export const sizeTable: Record<EditorSize, { body: string; title: string; leading: number }> = {
  small: { body: '0.95rem', title: '1.9rem', leading: 1.58 },
  comfortable: { body: '1.08rem', title: '2.55rem', leading: 1.62 },
  large: { body: '1.22rem', title: '3.05rem', leading: 1.66 },
};

/** Sent on the window after every change, so every mounted editor and text menu re-reads. */
export const appearanceChangeEvent = 'quenby:editor-appearance-change';

function pick<T extends string>(allowed: readonly T[], value: unknown, fallback: T): T {
  return allowed.includes(value as T) ? (value as T) : fallback;
}

/** The stored appearance; each field that is missing or unknown reads as its default. */
export function normaliseAppearance(value: unknown): EditorAppearance {
  const record =
    value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : {};
  return {
    typeface: pick(typefaces, record.typeface, defaultAppearance.typeface),
    size: pick(sizes, record.size, defaultAppearance.size),
    alignment: pick(alignments, record.alignment, defaultAppearance.alignment),
  };
}

export function readEditorAppearance(): EditorAppearance {
  const text = readStoredText(storageKeys.editorAppearance);
  if (!text) return { ...defaultAppearance };
  try {
    return normaliseAppearance(JSON.parse(text));
  } catch {
    return { ...defaultAppearance };
  }
}

/**
 * Lays one change over the appearance read fresh from storage, stores it and announces it.
 * Storing never fails visibly; the screens keep showing the new choice either way.
 */
export function writeEditorAppearance(change: Partial<EditorAppearance>): EditorAppearance {
  const next = normaliseAppearance({ ...readEditorAppearance(), ...change });
  try {
    writeStoredText(storageKeys.editorAppearance, JSON.stringify(next));
  } catch {
    // The storage layer already swallows its failures; nothing more to do here.
  }
  window.dispatchEvent(new Event(appearanceChangeEvent));
  return next;
}

/** The five style variables that carry the appearance to the text. */
export function appearanceStyle(appearance: EditorAppearance): CSSProperties {
  const size = sizeTable[appearance.size];
  return {
    '--quenby-editor-font':
      appearance.typeface === 'sans' ? 'var(--font-sans)' : 'var(--font-serif)',
    '--quenby-editor-body-size': size.body,
    '--quenby-editor-title-size': size.title,
    '--quenby-editor-leading': String(size.leading),
    '--quenby-editor-align': appearance.alignment,
  } as CSSProperties;
}
