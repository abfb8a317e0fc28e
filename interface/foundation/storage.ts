import { currentBridge } from './bridge';
import { readLocalText, removeLocalText, writeLocalText } from './local-store';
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

export function writeStoredText(key: string, text: string): void {
  const storage = backend();
  if (!storage) {
    writeLocalText(key, text);
    return;
  }
  try {
    storage.writeValue(key, text);
  } catch {
    // The back end already kept what it could; a store's write never interrupts the screen.
  }
}

export function removeStoredValue(key: string): void {
  const storage = backend();
  if (!storage) {
    removeLocalText(key);
    return;
  }
  try {
    storage.removeValue(key);
  } catch {
    // As for writes.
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
