import { readLocalText, removeLocalText, writeLocalText } from './local-store';
import type { StorageBackend } from './storage-backend';
import { shadowMarkerKey } from './storage-keys';

/**
 * Used for the rest of a run when the vault could not be read at start-up: values live in local
 * storage and carry no shadow marker, so at the next native start they only fill keys the vault
 * lacks.
 */
export function createFallbackBackend(): StorageBackend {
  // Whether local storage took the newest write of each key.
  const kept = new Map<string, boolean>();
  return {
    readValue: (key) => readLocalText(key),
    writeValue: (key, text) => {
      kept.set(key, writeLocalText(key, text));
    },
    removeValue: (key) => {
      kept.delete(key);
      removeLocalText(key);
      removeLocalText(shadowMarkerKey(key));
    },
    whenStored: (key) => Promise.resolve(kept.get(key) ?? true),
  };
}
