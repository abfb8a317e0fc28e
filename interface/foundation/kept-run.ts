// What a run on fallback storage wrote. It is kept in local storage apart from the vault's keys
// and their write shadows, so it can never be taken for a newer copy of a vault value; when the
// vault opens again it is offered back, and only the user adds it (or discards it).

import { readLocalText, removeLocalText, writeLocalText } from './local-store';
import { deviceLocalKeys, startupReadKeys, storageKeys } from './storage-keys';

const keptPrefix = 'quenby.fallbackRun:';
const removedPrefix = 'quenby.fallbackRun.removed:';

/** The local-storage key that holds what a fallback run wrote under `key`. */
export function keptKey(key: string): string {
  return keptPrefix + key;
}

function removedKey(key: string): string {
  return removedPrefix + key;
}

/** The kept text of `key`: a text, null when the run removed it, undefined when it did neither. */
export function readKept(key: string): string | null | undefined {
  const text = readLocalText(keptKey(key));
  if (text !== null) return text;
  return readLocalText(removedKey(key)) === null ? undefined : null;
}

/** Keeps a fallback run's write; false when local storage refused it. */
export function keepText(key: string, text: string): boolean {
  if (!writeLocalText(keptKey(key), text)) return false;
  removeLocalText(removedKey(key));
  return true;
}

export function keepRemoval(key: string): void {
  removeLocalText(keptKey(key));
  writeLocalText(removedKey(key), '1');
}

/** Every value a fallback run wrote and that is still kept, in start-up order. */
export function keptWrites(): Array<{ key: string; text: string }> {
  const out: Array<{ key: string; text: string }> = [];
  for (const key of startupReadKeys) {
    const text = readLocalText(keptKey(key));
    if (text !== null) out.push({ key, text });
  }
  return out;
}

export function hasKeptRun(): boolean {
  return startupReadKeys.some(
    (key) => readLocalText(keptKey(key)) !== null || readLocalText(removedKey(key)) !== null,
  );
}

export function clearKeptRun(): void {
  for (const key of startupReadKeys) {
    removeLocalText(keptKey(key));
    removeLocalText(removedKey(key));
  }
}

/** One vault value the kept run would change, with the text it would get. */
export interface KeptChange {
  key: string;
  text: string;
  /** Records added or brought up to date (1 for a whole value). */
  items: number;
}

type Fields = Record<string, unknown>;

function parse(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

function idOf(item: unknown): string | undefined {
  if (typeof item !== 'object' || item === null || Array.isArray(item)) return undefined;
  const id = (item as Fields).id;
  return typeof id === 'string' && id !== '' ? id : undefined;
}

function updatedTime(item: unknown): number {
  const time = Date.parse(String((item as Fields).updatedAt));
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

// New journals go to the end of the list (display order); every other list keeps its newest
// records first.
const appendedLists: ReadonlySet<string> = new Set([storageKeys.journals]);

/**
 * The vault's list with the kept records laid over it by id: a record the vault lacks is added,
 * a record the vault holds is replaced only by a copy with a later `updatedAt`. Nothing is
 * removed, so a record deleted in the fallback run stays (the safe direction).
 */
export function mergeRecordLists(
  vault: readonly unknown[],
  kept: readonly unknown[],
  append = false,
): { list: unknown[]; items: number } {
  const result = [...vault];
  const at = new Map<string, number>();
  result.forEach((item, index) => {
    const id = idOf(item);
    if (id !== undefined && !at.has(id)) at.set(id, index);
  });
  const added: unknown[] = [];
  const addedIds = new Set<string>();
  let items = 0;
  for (const item of kept) {
    const id = idOf(item);
    if (id === undefined) continue;
    const index = at.get(id);
    if (index === undefined) {
      if (addedIds.has(id)) continue;
      addedIds.add(id);
      added.push(item);
      items += 1;
    } else if (updatedTime(item) > updatedTime(result[index])) {
      result[index] = item;
      items += 1;
    }
  }
  return { list: append ? [...result, ...added] : [...added, ...result], items };
}

function isEmptyValue(text: string): boolean {
  const parsed = parse(text);
  return text.trim() === '' || (Array.isArray(parsed) && parsed.length === 0);
}

/**
 * What adding the kept run would change, given the vault's current texts. A value the vault
 * lacks is taken whole; lists of records are merged by id (above); any other value the vault
 * already holds stays as it is, since nothing tells which copy is newer. The two device-local
 * preferences are left to their own features.
 */
export function planKeptMerge(
  kept: ReadonlyArray<{ key: string; text: string }>,
  current: (key: string) => string | null,
): KeptChange[] {
  const changes: KeptChange[] = [];
  for (const { key, text } of kept) {
    if (deviceLocalKeys.has(key)) continue;
    const vaultText = current(key);
    const keptValue = parse(text);
    if (vaultText === null || vaultText === '') {
      if (isEmptyValue(text)) continue;
      changes.push({ key, text, items: Array.isArray(keptValue) ? keptValue.length : 1 });
      continue;
    }
    const vaultValue = parse(vaultText);
    if (!Array.isArray(vaultValue) || !Array.isArray(keptValue)) continue;
    const { list, items } = mergeRecordLists(vaultValue, keptValue, appendedLists.has(key));
    if (items > 0) changes.push({ key, text: JSON.stringify(list), items });
  }
  return changes;
}
