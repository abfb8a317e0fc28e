// The plain export file: the whole workspace as one JSON document. Keys never leave the device:
// cloud profiles carry only their masked form, and no key store value is read.

import { readStoredText, storageKeys, withPicturesInline } from '../../foundation';
import type { Entry, EntryDraft, Journal } from '../../journal/records';
import type { ChatSession } from '../chat/sessions-record';
import { keySavedSeparately } from '../prefs/key-mask';
import { fileJson, fileJsonPieces } from './file-json';
import { withText, type PiecedFile } from './file-transfer';
import { storageSummary, type StorageSummary } from './summary';
import {
  readAiPrefs,
  readChatSessions,
  readEntryDrafts,
  readJournalLists,
  readStoredAiPrefs,
  readStoredJsonOrNull,
  type WorkspaceLists,
} from './workspace';
import { sliceClock } from './yield';

export const exportSchema = 'quenby.data-export';
export const legacyExportSchema = 'norv.data-export';
export const jsonMimeType = 'application/json';

export interface ExportOptions {
  /** Whether the AI request log travels along (default true). */
  includeAiRequestHistory?: boolean;
  /** Whether the theme and companion style travel along (default true). */
  includePreferences?: boolean;
}

export interface ExportIncludes {
  aiRequestHistory: boolean;
  aiChatSessions: true;
  entryDrafts: true;
  providerProfiles: boolean;
  cloudApiKeys: false;
  preferences: boolean;
}

export interface ExportPreferences {
  tamselStyle: unknown;
  theme: string | null;
}

export interface ExportData {
  journals: readonly Journal[];
  entries: readonly Entry[];
  aiChatSessions: ChatSession[];
  entryDrafts: EntryDraft[];
  aiPrefs: Record<string, unknown> | null;
  preferences: ExportPreferences;
}

export interface DataExport {
  schema: typeof exportSchema;
  version: 1;
  exportedAt: string;
  source: 'quenby-local';
  includes: ExportIncludes;
  data: ExportData;
}

/** A file ready to hand to the user. */
export interface DataFile<T> {
  filename: string;
  mimeType: string;
  readonly text: string;
  data: T;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The local calendar date as 2026-03-09. */
export function localDateStamp(date: Date): string {
  const year = String(date.getFullYear()).padStart(4, '0');
  const month = String(date.getMonth() + 1).padStart(2, '0');
  const day = String(date.getDate()).padStart(2, '0');
  return `${year}-${month}-${day}`;
}

export function exportFileName(date: Date): string {
  return `quenby-export-${localDateStamp(date)}.json`;
}

/**
 * Every cloud profile of a preferences record with a mask: one saved without a new key and
 * without a mask says its key is saved separately. Other members are left as they are.
 */
export function withKeyMasks(prefs: Record<string, unknown>): Record<string, unknown> {
  if (!Array.isArray(prefs.cloudProviders)) return prefs;
  return {
    ...prefs,
    cloudProviders: prefs.cloudProviders.map((profile: unknown) =>
      isRecord(profile) && !(typeof profile.keyMasked === 'string' && profile.keyMasked !== '')
        ? { ...profile, keyMasked: keySavedSeparately }
        : profile,
    ),
  };
}

function exportedAiPrefs(includeHistory: boolean): Record<string, unknown> | null {
  const stored = readStoredAiPrefs();
  if (stored === null) return null;
  const masked = withKeyMasks(stored);
  return includeHistory ? masked : { ...masked, requests: [] };
}

function hasProviderProfiles(): boolean {
  const prefs = readAiPrefs();
  return prefs !== null && prefs.localProviders.length + prefs.cloudProviders.length > 0;
}

function storedPreferences(include: boolean): ExportPreferences {
  if (!include) return { tamselStyle: null, theme: null };
  return {
    tamselStyle: readStoredJsonOrNull(storageKeys.tamselStyle),
    theme: readStoredText(storageKeys.theme),
  };
}

/**
 * The export document of the workspace as stored now. A caller holding the journal store's lists
 * passes them, so a long journal is not read and parsed again.
 */
export function buildDataExport(
  options: ExportOptions = {},
  now: Date = new Date(),
  lists?: WorkspaceLists,
): DataExport {
  const includeAiRequestHistory = options.includeAiRequestHistory ?? true;
  const includePreferences = options.includePreferences ?? true;
  const { journals, entries } = readJournalLists(now, lists);
  return {
    schema: exportSchema,
    version: 1,
    exportedAt: now.toISOString(),
    source: 'quenby-local',
    includes: {
      aiRequestHistory: includeAiRequestHistory,
      aiChatSessions: true,
      entryDrafts: true,
      providerProfiles: hasProviderProfiles(),
      cloudApiKeys: false,
      preferences: includePreferences,
    },
    data: {
      journals,
      entries,
      aiChatSessions: readChatSessions(now),
      entryDrafts: readEntryDrafts(),
      aiPrefs: exportedAiPrefs(includeAiRequestHistory),
      preferences: storedPreferences(includePreferences),
    },
  };
}

export interface ExportResult extends DataFile<DataExport> {
  /** The counts of what is stored, taken after the export. */
  summary: StorageSummary;
}

/** The export file of the workspace as stored now, named for the local date. */
export function exportDataFile(
  options: ExportOptions = {},
  date: Date = new Date(),
  lists?: WorkspaceLists,
): ExportResult {
  const data = buildDataExport(options, date, lists);
  return {
    filename: exportFileName(date),
    mimeType: jsonMimeType,
    text: fileJson(data),
    data,
    summary: storageSummary(date, lists),
  };
}

/**
 * The same file, built with the thread handed back between slices of work: what the data screen
 * uses, so a long journal never freezes the window while it is written out. The text stays in
 * pieces until something asks for it whole.
 */
export async function prepareDataExportFile(
  options: ExportOptions = {},
  date: Date = new Date(),
  lists?: WorkspaceLists,
): Promise<DataFile<DataExport> & PiecedFile> {
  const clock = sliceClock();
  const data = buildDataExport(options, date, lists);
  await clock.pause();
  // The file carries every picture inline, as bodies always did in files.
  data.data = {
    ...data.data,
    entries: await withPicturesInline(data.data.entries),
    entryDrafts: await withPicturesInline(data.data.entryDrafts),
  };
  const pieces = await fileJsonPieces(data, clock);
  return withText({ filename: exportFileName(date), mimeType: jsonMimeType, data, pieces });
}
