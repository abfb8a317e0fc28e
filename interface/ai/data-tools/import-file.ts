// Reading an export file back: validated in full before anything is written, then applied as a
// replacement of the workspace, never a merge. Keys are never taken from a file.

import {
  clearStorageGroup,
  cloudKeyKeys,
  releasePictures,
  removeStoredValue,
  storageKeys,
  withPicturesApart,
  writeStoredText,
} from '../../foundation';
import {
  fallbackJournalId,
  normaliseDrafts,
  normaliseEntry,
  normaliseJournals,
} from '../../journal/normalise';
import type { Entry, Journal } from '../../journal/records';
import { normaliseChatSessions } from '../chat/sessions-record';
import { exportSchema, legacyExportSchema, withKeyMasks } from './export-file';
import { dataToolMessages, fail } from './messages';
import { rememberWritten } from './workspace';
import { parseJsonInSlices } from './sliced-json';
import { sliceClock } from './yield';

/** An export file that passed validation: what applying relies on, and anything else it held. */
export interface ValidatedDataExport {
  schema: string;
  version: 1;
  includes?: unknown;
  data: {
    journals: unknown[];
    entries: unknown[];
    aiChatSessions?: unknown;
    entryDrafts?: unknown;
    aiPrefs?: unknown;
    preferences?: unknown;
    [member: string]: unknown;
  };
  [member: string]: unknown;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Checks a parsed export file; fails with the export sentences. */
export function validateDataExport(value: unknown): ValidatedDataExport {
  if (
    !isRecord(value) ||
    (value.schema !== exportSchema && value.schema !== legacyExportSchema) ||
    value.version !== 1
  ) {
    fail(dataToolMessages.unsupportedExport);
  }
  const { data } = value;
  if (!isRecord(data) || !Array.isArray(data.journals) || !Array.isArray(data.entries)) {
    fail(dataToolMessages.missingJournalData);
  }
  return value as ValidatedDataExport;
}

/** The validated export in a file's text. Text that is not JSON fails with the reader's message. */
export function parseDataExport(text: string): ValidatedDataExport {
  return validateDataExport(JSON.parse(text) as unknown);
}

/** The same, reading a large file a slice at a time. */
export async function parseDataExportInSlices(text: string): Promise<ValidatedDataExport> {
  return validateDataExport(await parseJsonInSlices(text));
}

// Entries normalised or written out between two checks of the clock.
const entriesPerStep = 250;

/** The entries normalised against the journals, a step at a time. */
function* normaliseEntriesInSteps(
  stored: readonly unknown[],
  journals: readonly Journal[],
  now: Date,
  out: Entry[],
): Generator<void> {
  const fallback = fallbackJournalId(journals);
  for (let at = 0; at < stored.length; at += 1) {
    out.push(normaliseEntry(stored[at], fallback, now));
    if (at % entriesPerStep === entriesPerStep - 1) yield;
  }
}

/**
 * JSON.stringify of a list of records, a step at a time; `done` receives the text, made by one
 * join into one flat string (the brackets go into the first and last part), in a step of its own.
 */
function* listTextInSteps(items: readonly object[], done: (text: string) => void): Generator<void> {
  const parts: string[] = [];
  for (let at = 0; at < items.length; at += entriesPerStep) {
    const part = JSON.stringify(items.slice(at, at + entriesPerStep)).slice(1, -1);
    if (part !== '') parts.push(part);
    yield;
  }
  if (parts.length === 0) {
    done('[]');
    return;
  }
  parts[0] = `[${parts[0]}`;
  parts[parts.length - 1] = `${parts.at(-1)}]`;
  done(parts.join(','));
  yield;
}

function writeText(key: string, text: string, value: object): string {
  writeStoredText(key, text);
  rememberWritten(key, text, value);
  return key;
}

function writeJson(key: string, value: object): string {
  return writeText(key, JSON.stringify(value), value);
}

/**
 * The writes of applying an export, one stored value a step. Everything is checked before the
 * first write.
 */
function* applySteps(file: ValidatedDataExport, now: Date, touched: string[]): Generator<void> {
  const { data, includes } = validateDataExport(file);
  const journals = normaliseJournals(data.journals, now);
  const entries: Entry[] = [];
  yield* normaliseEntriesInSteps(data.entries, journals, now, entries);
  let entriesText = '';
  yield* listTextInSteps(entries, (text) => (entriesText = text));
  // Nothing is written before this point.
  touched.push(writeJson(storageKeys.journals, journals));
  touched.push(writeText(storageKeys.entries, entriesText, entries));
  yield;
  touched.push(
    writeJson(storageKeys.aiChatSessions, normaliseChatSessions(data.aiChatSessions ?? [], now)),
  );
  touched.push(writeJson(storageKeys.entryDrafts, normaliseDrafts(data.entryDrafts ?? [], now)));
  yield;

  if (isRecord(data.aiPrefs)) {
    touched.push(writeJson(storageKeys.aiPrefs, withKeyMasks(data.aiPrefs)));
  } else {
    removeStoredValue(storageKeys.aiPrefs);
    touched.push(storageKeys.aiPrefs);
  }

  if (isRecord(includes) && includes.preferences === true) {
    const preferences = isRecord(data.preferences) ? data.preferences : {};
    const { theme, tamselStyle } = preferences;
    if (typeof theme === 'string' && theme !== '') writeStoredText(storageKeys.theme, theme);
    else removeStoredValue(storageKeys.theme);
    if (tamselStyle !== undefined && tamselStyle !== null) {
      writeStoredText(storageKeys.tamselStyle, JSON.stringify(tamselStyle));
    } else {
      removeStoredValue(storageKeys.tamselStyle);
    }
    touched.push(storageKeys.theme, storageKeys.tamselStyle);
    announceCompanionStyle();
  }

  // No key counts as present until the key store confirms one again.
  clearStorageGroup(cloudKeyKeys);
}

/**
 * Replaces the stored workspace with the export's, through the storage layer. Returns the keys it
 * wrote or removed, so a caller can wait until each has reached the vault.
 */
export function applyDataExport(file: ValidatedDataExport, now: Date = new Date()): string[] {
  const touched: string[] = [];
  for (const _step of applySteps(file, now, touched));
  return touched;
}

/** The same, handing the thread back between the stored values of a large workspace. */
export async function applyDataExportInSteps(
  file: ValidatedDataExport,
  now: Date = new Date(),
  clock = sliceClock(),
): Promise<string[]> {
  const touched: string[] = [];
  // The file's pictures stay held until the bodies that refer to them are written.
  const holder = {};
  try {
    for (const _step of applySteps(await withStoredPictures(file, holder), now, touched)) {
      if (clock.due()) await clock.pause();
    }
  } finally {
    releasePictures(holder);
  }
  return touched;
}

/**
 * The file with its inline pictures stored apart first, so that the bodies written next refer
 * to pictures the vault already holds.
 */
async function withStoredPictures(
  file: ValidatedDataExport,
  holder: object,
): Promise<ValidatedDataExport> {
  // A file that is not an export stores nothing, not even its pictures.
  const { data } = validateDataExport(file);
  return {
    ...file,
    data: {
      ...data,
      entries: await withPicturesApart(data.entries, holder),
      entryDrafts: await withPicturesApart(data.entryDrafts, holder),
    },
  } as ValidatedDataExport;
}

/** Views that draw the companion read its style again on this event. */
function announceCompanionStyle(): void {
  if (typeof window !== 'undefined' && typeof Event === 'function') {
    window.dispatchEvent(new Event('norv:tamselStyle'));
  }
}
