import { readLocalText, removeLocalText, writeLocalText } from './local-store';
import type { StorageBackend } from './storage-backend';
import { shadowMarkerKey } from './storage-keys';

/**
 * Used for the rest of a run when the vault could not be read at start-up: values live in local
 * storage and carry no shadow marker, so at the next native start they only fill keys the vault
 * lacks.
 */
export function createFallbackBackend(): StorageBackend {
  return {
    readValue: (key) => readLocalText(key),
    writeValue: (key, text) => writeLocalText(key, text),
    removeValue: (key) => {
      removeLocalText(key);
      removeLocalText(shadowMarkerKey(key));
    },
  };
}
