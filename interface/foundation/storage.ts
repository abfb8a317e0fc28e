import { currentBridge } from './bridge';
import { readLocalText, removeLocalText, writeLocalText } from './local-store';
import { bodyKeys, requestPictureSweep } from './pictures/picture-sweep';
import type { StorageBackend } from './storage-backend';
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

/** The parsed JSON under `key`; `fallback` for a missing, empty or unreadable value. */
export function readStoredJson(key: string, fallback: unknown): unknown {
  const text = readStoredText(key);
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
