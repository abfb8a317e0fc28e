// Reading an export file back: validated in full before anything is written, then applied as a
// replacement of the workspace, never a merge, and all of it or none. Keys are never taken from a
// file.

import {
  cloudKeyKeys,
  picturesApartAsWrites,
  storageKeys,
  writeWorkspace,
  type WorkspaceWrite,
} from '../../foundation';
import { createId } from '../../journal/ids';
import {
  fallbackJournalId,
  normaliseDrafts,
  normaliseEntry,
  normaliseJournals,
} from '../../journal/normalise';
import type { Entry, Journal } from '../../journal/records';
import { normaliseChatSessions } from '../chat/sessions-record';
import { normaliseAiPrefs } from '../prefs/ai-prefs-normalise';
import { exportSchema, legacyExportSchema, withKeyMasks } from './export-file';
import { dataToolMessages, fail } from './messages';
import { rememberWritten } from './workspace';
import { parseJsonInSlices } from './sliced-json';
import type { StorageSummary } from './summary';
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
export function* listTextInSteps(
  items: readonly object[],
  done: (text: string) => void,
): Generator<void> {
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

/** What applying an export writes, worked out in full before anything is written. */
export interface DataExportPlan {
  writes: WorkspaceWrite[];
  /** Values whose parse the reader may keep once they are written. */
  parsed: Array<{ key: string; text: string; value: object }>;
  /** Entries that shared an id with an earlier one in the file and were given a new id. */
  renamedEntries: number;
  /** Whether the file carried the theme and companion style. */
  preferences: boolean;
}

/** The result of a restore: the counts of the restored workspace, and what was repaired. */
export type RestoreSummary = StorageSummary & { renamedEntries: number };

const themes: ReadonlySet<unknown> = new Set(['light', 'dark']);

/** The companion style of a file as a style record, or null when it is not one. */
function importedStyle(value: unknown): Record<string, string> | null {
  if (!isRecord(value)) return null;
  const style: Record<string, string> = {};
  for (const member of ['color', 'eyes'] as const) {
    if (typeof value[member] === 'string' && value[member] !== '') style[member] = value[member];
  }
  return Object.keys(style).length > 0 ? style : null;
}

/**
 * The AI preferences of a file as the app would store them: normalised as a stored record is,
 * each provider profile cut to the members a profile has (a key never travels in a profile), and
 * the single setups of earlier versions, which the profiles now hold, left out.
 */
export function importedAiPrefs(value: Record<string, unknown>): Record<string, unknown> {
  const {
    local: _local,
    cloud: _cloud,
    ...prefs
  } = normaliseAiPrefs(withKeyMasks(value)) as unknown as Record<string, unknown>;
  const pick = (profile: unknown, members: readonly string[]) =>
    Object.fromEntries(
      members.flatMap((member) =>
        isRecord(profile) && profile[member] !== undefined ? [[member, profile[member]]] : [],
      ),
    );
  return {
    ...prefs,
    localProviders: (prefs.localProviders as unknown[]).map((profile) =>
      pick(profile, ['id', 'kind', 'model', 'label']),
    ),
    cloudProviders: (prefs.cloudProviders as unknown[]).map((profile) =>
      pick(profile, ['id', 'vendor', 'keyMasked', 'model', 'label']),
    ),
  };
}

/** Later entries that reuse an earlier entry's id get a fresh one; returns how many did. */
function renameRepeatedIds(entries: Entry[]): number {
  const seen = new Set<string>();
  let renamed = 0;
  for (const [at, entry] of entries.entries()) {
    if (seen.has(entry.id)) {
      entries[at] = { ...entry, id: createId('e') };
      renamed += 1;
    }
    seen.add(entries[at]!.id);
  }
  return renamed;
}

/**
 * Works out the writes of applying an export, a step at a time. Everything is checked and
 * normalised before the first write.
 */
function* planSteps(file: ValidatedDataExport, now: Date, plan: DataExportPlan): Generator<void> {
  const { data, includes } = validateDataExport(file);
  const set = (key: string, text: string | null) => plan.writes.push({ key, text });
  const setJson = (key: string, value: object) => {
    const text = JSON.stringify(value);
    set(key, text);
    plan.parsed.push({ key, text, value });
  };
  const journals = normaliseJournals(data.journals, now);
  const entries: Entry[] = [];
  yield* normaliseEntriesInSteps(data.entries, journals, now, entries);
  plan.renamedEntries = renameRepeatedIds(entries);
  let entriesText = '';
  yield* listTextInSteps(entries, (text) => (entriesText = text));
  setJson(storageKeys.journals, journals);
  set(storageKeys.entries, entriesText);
  plan.parsed.push({ key: storageKeys.entries, text: entriesText, value: entries });
  yield;
  setJson(storageKeys.aiChatSessions, normaliseChatSessions(data.aiChatSessions ?? [], now));
  setJson(storageKeys.entryDrafts, normaliseDrafts(data.entryDrafts ?? [], now));
  yield;

  if (isRecord(data.aiPrefs)) setJson(storageKeys.aiPrefs, importedAiPrefs(data.aiPrefs));
  else set(storageKeys.aiPrefs, null);

  if (isRecord(includes) && includes.preferences === true) {
    plan.preferences = true;
    const preferences = isRecord(data.preferences) ? data.preferences : {};
    const { theme } = preferences;
    // A value the app could not use counts as none.
    set(storageKeys.theme, themes.has(theme) ? (theme as string) : null);
    const style = importedStyle(preferences.tamselStyle);
    set(storageKeys.tamselStyle, style === null ? null : JSON.stringify(style));
  }

  // No key counts as present until the key store confirms one again.
  for (const name of cloudKeyKeys) set(storageKeys[name], null);
}

export function planDataExport(file: ValidatedDataExport, now: Date = new Date()): DataExportPlan {
  const plan: DataExportPlan = { writes: [], parsed: [], renamedEntries: 0, preferences: false };
  for (const _step of planSteps(file, now, plan));
  return plan;
}

async function planInSteps(
  file: ValidatedDataExport,
  now: Date,
  clock: ReturnType<typeof sliceClock>,
): Promise<DataExportPlan> {
  const plan: DataExportPlan = { writes: [], parsed: [], renamedEntries: 0, preferences: false };
  for (const _step of planSteps(file, now, plan)) {
    if (clock.due()) await clock.pause();
  }
  return plan;
}

async function carryOut(plan: DataExportPlan): Promise<DataExportPlan> {
  await writeWorkspace(plan.writes, 'restore');
  for (const { key, text, value } of plan.parsed) rememberWritten(key, text, value);
  if (plan.preferences) announceCompanionStyle();
  return plan;
}

/**
 * Replaces the stored workspace with the export's, all of it or nothing (see `writeWorkspace`).
 * Resolves once the vault holds every value; rejects with a sentence for the user.
 */
export async function applyDataExport(
  file: ValidatedDataExport,
  now: Date = new Date(),
): Promise<DataExportPlan> {
  return carryOut(planDataExport(file, now));
}

/**
 * The same, handing the thread back between the steps of a large workspace. Where the vault
 * keeps pictures apart, the file's inline pictures become values of their own, written in the
 * same all-or-nothing change as the bodies that refer to them.
 */
export async function applyDataExportInSteps(
  file: ValidatedDataExport,
  now: Date = new Date(),
  clock = sliceClock(),
): Promise<DataExportPlan> {
  // A file that is not an export stores nothing, not even its pictures.
  const { data } = validateDataExport(file);
  const entries = await picturesApartAsWrites(data.entries);
  const drafts = await picturesApartAsWrites(data.entryDrafts);
  const apart = {
    ...file,
    data: { ...data, entries: entries.records, entryDrafts: drafts.records },
  } as ValidatedDataExport;
  const plan = await planInSteps(apart, now, clock);
  plan.writes.unshift(...entries.pictures, ...drafts.pictures);
  return carryOut(plan);
}

/** Views that draw the companion read its style again on this event. */
function announceCompanionStyle(): void {
  if (typeof window !== 'undefined' && typeof Event === 'function') {
    window.dispatchEvent(new Event('norv:tamselStyle'));
  }
}
