import { currentBridge } from './bridge';
import { errorText } from './shell-channel';
import { readLocalText, removeLocalText, writeLocalText } from './local-store';
import { bodyKeys, requestPictureSweep } from './pictures/picture-sweep';
import type { StorageBackend, StoredOutcome } from './storage-backend';
import { storageKeys, type StorageGroup } from './storage-keys';

// The storage layer every store uses. Reads are synchronous; writes never fail visibly.

function backend(): StorageBackend | null {
  const storage = currentBridge()?.storage;
  return storage && typeof storage.readValue === 'function' ? storage : null;
}

export function readStoredText(key: string): string | null {
  const storage = backend();
  if (!storage) return readLocalText(key);
  try {
    return storage.readValue(key);
  } catch {
    return null;
  }
}

// Outside the shell: whether local storage took the newest write of each key.
const localWrites = new Map<string, boolean>();

/** A body that no longer refers to a picture lets it go at the next sweep. */
function noteWrite(key: string): void {
  if (bodyKeys.includes(key)) requestPictureSweep();
}

export function writeStoredText(key: string, text: string): void {
  noteWrite(key);
  const storage = backend();
  if (!storage) {
    localWrites.set(key, writeLocalText(key, text));
    return;
  }
  try {
    storage.writeValue(key, text);
  } catch {
    // The back end already kept what it could; a store's write never interrupts the screen.
  }
}

export function removeStoredValue(key: string): void {
  noteWrite(key);
  const storage = backend();
  if (!storage) {
    removeLocalText(key);
    localWrites.delete(key);
    return;
  }
  try {
    storage.removeValue(key);
  } catch {
    // As for writes.
  }
}

/**
 * Settles once the newest write or removal of `key` has been kept for good: true when the vault
 * confirmed it (or, without a vault, local storage took it), false when it failed. Something
 * that must not go before a value is safe (a draft after its entry is saved) waits for this.
 */
export function whenStored(key: string): Promise<boolean> {
  const storage = backend();
  if (!storage) return Promise.resolve(localWrites.get(key) ?? true);
  if (typeof storage.whenStored !== 'function') return Promise.resolve(true);
  try {
    return storage.whenStored(key);
  } catch {
    return Promise.resolve(false);
  }
}

/**
 * Lets something that must reach the host first go ahead of the vault uploads: writes made
 * while held are kept in memory and in the local shadow at once (the next start writes a
 * shadow to the vault), and go to the host once the returned release is called.
 */
export function holdVaultWrites(): () => void {
  const storage = backend();
  if (!storage || typeof storage.holdWrites !== 'function') return () => {};
  try {
    return storage.holdWrites();
  } catch {
    return () => {};
  }
}

/** The sentence for a change that local storage would not keep (no vault in this run). */
export const notKeptLocally = 'Quenby could not keep that change on this device.';

/** `whenStored`, with the reason when the change was not kept. */
export function storedOutcome(key: string): Promise<StoredOutcome> {
  const storage = backend();
  if (storage && typeof storage.storedOutcome === 'function') {
    try {
      return storage.storedOutcome(key);
    } catch (reason) {
      return Promise.resolve({ stored: false, reason: errorText(reason) });
    }
  }
  return whenStored(key).then((stored) =>
    stored ? { stored: true } : { stored: false, reason: notKeptLocally },
  );
}

/** How long a change waits for the vault before it counts as unconfirmed: the host's own limit. */
export const vaultAnswerLimitMs = 30_000;

export const vaultTimeoutSentence = 'Quenby did not hear back from the local vault in time.';

/** `promise`, failing with the time-out sentence once `limitMs` has passed without an answer. */
export function withinAnswerLimit<T>(
  promise: Promise<T>,
  limitMs = vaultAnswerLimitMs,
): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(vaultTimeoutSentence)), limitMs);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

/** Whether every change of a set reached the vault; when not, the first reason and which did not. */
export type Confirmation =
  { ok: true } | { ok: false; reason: string; unconfirmed: string[]; timedOut: boolean };

/**
 * Waits until the newest write or removal of each key has been kept for good, for at most
 * `limitMs`. Something that tells the user "done" waits for this first, and says what the
 * vault answered otherwise.
 */
export async function confirmStored(
  keys: Iterable<string>,
  limitMs = vaultAnswerLimitMs,
): Promise<Confirmation> {
  const unique = [...new Set(keys)];
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<'late'>((resolve) => {
    timer = setTimeout(() => resolve('late'), limitMs);
  });
  const answered = new Map<string, StoredOutcome>();
  const all = Promise.all(
    unique.map((key) =>
      storedOutcome(key).then((outcome) => {
        answered.set(key, outcome);
      }),
    ),
  );
  const first = await Promise.race([all.then(() => 'all' as const), late]);
  clearTimeout(timer);
  const refused = unique.filter((key) => answered.get(key)?.stored === false);
  const unanswered = unique.filter((key) => !answered.has(key));
  if (refused.length === 0 && unanswered.length === 0) return { ok: true };
  const reasonOf = answered.get(refused[0] ?? '');
  return {
    ok: false,
    reason: reasonOf && !reasonOf.stored ? reasonOf.reason : vaultTimeoutSentence,
    unconfirmed: [...refused, ...unanswered],
    timedOut: first === 'late',
  };
}

// Values the start-up read already parsed (to be sure they can be read), kept for their first
// reader: a long journal's entry list is tens of megabytes, and parsing it twice before the first
// screen would cost as much again.
const parsedAtStart = new Map<string, { text: string; value: unknown }>();

/** Hands the parse of `text`, stored under `key`, to the first `readStoredJson` of that key. */
export function keepStartupParse(key: string, text: string, value: unknown): void {
  parsedAtStart.set(key, { text, value });
}

/** The parsed JSON under `key`; `fallback` for a missing, empty or unreadable value. */
export function readStoredJson(key: string, fallback: unknown): unknown {
  const text = readStoredText(key);
  const early = parsedAtStart.get(key);
  if (early) {
    parsedAtStart.delete(key);
    if (early.text === text) return early.value;
  }
  if (text === null || text === '') return fallback;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return fallback;
  }
}

export function writeStoredJson(key: string, value: unknown): void {
  // JSON.stringify gives undefined for undefined and functions; store them as JSON null.
  writeStoredText(key, JSON.stringify(value) ?? 'null');
}

export function clearStorageGroup(group: StorageGroup): void {
  for (const name of group) removeStoredValue(storageKeys[name]);
}
