import { keepRemoval, keepText, readKept } from './kept-run';
import { readLocalText } from './local-store';
import type { StorageBackend } from './storage-backend';
import { updateStorageState } from './storage-state';

/**
 * Used while the vault cannot be read. Reads show what this device has: what a fallback run
 * wrote, else the local copy of the key (a write shadow or an older browser value). Writes never
 * touch the vault's keys or their shadows: they are kept apart (see kept-run) and offered back
 * when the vault opens, so nothing written in this run can later slip over a vault value.
 */
export function createFallbackBackend(): StorageBackend {
  // What this run wrote, so reads see it even when local storage refused to keep it.
  const written = new Map<string, string | null>();
  const kept = new Map<string, boolean>();
  const unkept = new Set<string>();

  return {
    readValue: (key) => {
      if (written.has(key)) return written.get(key) ?? null;
      const text = readKept(key);
      return text === undefined ? readLocalText(key) : text;
    },

    writeValue: (key, text) => {
      written.set(key, text);
      const ok = keepText(key, text);
      kept.set(key, ok);
      const had = unkept.size > 0;
      if (ok) unkept.delete(key);
      else {
        unkept.add(key);
        console.warn(
          'Quenby could not keep a change on this device while the vault is closed.',
          key,
        );
      }
      if (had !== unkept.size > 0) updateStorageState({ unkeptChange: unkept.size > 0 });
    },

    removeValue: (key) => {
      written.set(key, null);
      kept.set(key, true);
      keepRemoval(key);
    },

    whenStored: (key) => Promise.resolve(kept.get(key) ?? true),
  };
}
