// Reading an export file back: validated in full before anything is written, then applied as a
// replacement of the workspace, never a merge. Keys are never taken from a file.

import {
  clearStorageGroup,
  cloudKeyKeys,
  removeStoredValue,
  storageKeys,
  writeStoredText,
} from '../../foundation';
import { normaliseDrafts, normaliseEntries, normaliseJournals } from '../../journal/normalise';
import { normaliseChatSessions } from '../chat/sessions-record';
import { exportSchema, legacyExportSchema, withKeyMasks } from './export-file';
import { dataToolMessages, fail } from './messages';
import { rememberWritten } from './workspace';
import { nextTask } from './yield';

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

function writeJson(key: string, value: object): string {
  const text = JSON.stringify(value);
  writeStoredText(key, text);
  rememberWritten(key, text, value);
  return key;
}

/**
 * The writes of applying an export, one stored value a step. Everything is checked before the
 * first write.
 */
function* applySteps(file: ValidatedDataExport, now: Date, touched: string[]): Generator<void> {
  const { data, includes } = validateDataExport(file);
  const journals = normaliseJournals(data.journals, now);
  const entries = normaliseEntries(data.entries, journals, now);
  touched.push(writeJson(storageKeys.journals, journals));
  yield;
  touched.push(writeJson(storageKeys.entries, entries));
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
): Promise<string[]> {
  const touched: string[] = [];
  for (const _step of applySteps(file, now, touched)) await nextTask();
  return touched;
}

/** Views that draw the companion read its style again on this event. */
function announceCompanionStyle(): void {
  if (typeof window !== 'undefined' && typeof Event === 'function') {
    window.dispatchEvent(new Event('norv:tamselStyle'));
  }
}
