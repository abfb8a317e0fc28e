// What the data tools read: the stored records, normalised, straight from the storage layer.
// Nothing is kept between calls except the parsed form of a stored text, and only while storage
// still holds that very text; any write replaces the text and the next read parses afresh.

import { readStoredText, storageKeys } from '../../foundation';
import { builtInJournals } from '../../journal/built-in-journals';
import { normaliseEntries, normaliseJournals } from '../../journal/normalise';
import type { Entry, EntryDraft, Journal } from '../../journal/records';
import { readDrafts } from '../../journal/store/draft-storage';
import { normaliseChatSessions, type ChatSession } from '../chat/sessions-record';
import { normaliseAiPrefs } from '../prefs/ai-prefs-normalise';
import type { AiPrefs } from '../prefs/ai-prefs-record';

const missing = Symbol('missing');

interface Parsed {
  text: string;
  /** Held weakly: a journal's parsed entries are large, and the memory is the page's to reclaim. */
  value: WeakRef<object> | unknown;
}

const parsed = new Map<string, Parsed>();

function keep(key: string, text: string, value: unknown): void {
  parsed.set(key, {
    text,
    value: typeof value === 'object' && value !== null ? new WeakRef(value) : value,
  });
}

/**
 * The parsed JSON stored under `key`; `missing` for no value, an empty text or text that does
 * not parse. A long journal's entry list is tens of megabytes and the data screen reads it after
 * every action: while storage still holds the same text and its parse is still in memory, the
 * parse is reused. Callers never change what they get; every normaliser builds new records.
 */
function storedJson(key: string): unknown {
  const text = readStoredText(key);
  if (text === null || text === '') return missing;
  const known = parsed.get(key);
  if (known && known.text === text) {
    const value = known.value instanceof WeakRef ? (known.value.deref() as unknown) : known.value;
    if (value !== undefined) return value;
  }
  let value: unknown;
  try {
    value = JSON.parse(text) as unknown;
  } catch {
    value = missing;
  }
  keep(key, text, value);
  return value;
}

/**
 * Tells the reader that `text`, just written under `key`, parses to `value` (already in its
 * normalised form), so the next read need not parse it.
 */
export function rememberWritten(key: string, text: string, value: object): void {
  keep(key, text, value);
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The journal store's lists, which always hold what storage holds, when a caller has them. */
export interface WorkspaceLists {
  journals: readonly Journal[];
  entries: readonly Entry[];
}

/** The journals and entries: the given lists as they are, or read from storage. */
export function readJournalLists(now: Date = new Date(), lists?: WorkspaceLists): WorkspaceLists {
  if (lists) return lists;
  const journals = readJournals(now);
  return { journals, entries: readEntries(journals, now) };
}

export function readJournals(now: Date = new Date()): Journal[] {
  const stored = storedJson(storageKeys.journals);
  return normaliseJournals(stored === missing ? builtInJournals() : stored, now);
}

/** The stored entries, filed against `journals`; none when nothing is stored (no samples). */
export function readEntries(journals: readonly Journal[], now: Date = new Date()): Entry[] {
  const stored = storedJson(storageKeys.entries);
  return normaliseEntries(stored === missing ? [] : stored, journals, now);
}

export function readChatSessions(now: Date = new Date()): ChatSession[] {
  const stored = storedJson(storageKeys.aiChatSessions);
  return normaliseChatSessions(stored === missing ? [] : stored, now);
}

export function readEntryDrafts(): EntryDraft[] {
  return readDrafts();
}

/** The AI preferences record exactly as stored, when one is stored as an object. */
export function readStoredAiPrefs(): Record<string, unknown> | null {
  const stored = storedJson(storageKeys.aiPrefs);
  return isRecord(stored) ? stored : null;
}

/** The AI preferences record as the app reads it, or null when none is stored. */
export function readAiPrefs(): AiPrefs | null {
  const stored = readStoredAiPrefs();
  return stored === null ? null : normaliseAiPrefs(stored);
}

/** A stored text that is JSON, parsed; null when absent or unreadable. */
export function readStoredJsonOrNull(key: string): unknown {
  const stored = storedJson(key);
  return stored === missing ? null : stored;
}
