// The ways back from a run on fallback storage: opening the vault again without a restart, and
// adding (or discarding) what that run kept.

import { currentBridge, fallbackWarning, keptChangesFor, openNativeStorage } from './bridge';
import { clearKeptRun, keptWrites, planKeptMerge } from './kept-run';
import { errorText } from './shell-channel';
import { whenStored, writeStoredText } from './storage';
import type { StorageStatus } from './storage-backend';
import { storageState, updateStorageState } from './storage-state';

/**
 * Runs the start-up read again. When it succeeds the bridge switches to the vault for the rest
 * of the run and the stores are told to read afresh; when it fails the run stays on fallback
 * storage with the new reason.
 */
export async function retryVault(): Promise<StorageStatus | null> {
  const bridge = currentBridge();
  if (!bridge) return null;
  if (bridge.storageStatus.mode === 'native') return bridge.storageStatus;
  try {
    const storage = await openNativeStorage();
    const status: StorageStatus = { mode: 'native' };
    bridge.storage = storage;
    bridge.storageStatus = status;
    updateStorageState({
      status,
      generation: storageState().generation + 1,
      kept: keptChangesFor(storage),
      unkeptChange: false,
    });
    return status;
  } catch (reason) {
    const error = errorText(reason);
    console.warn(fallbackWarning, error);
    const status: StorageStatus = { mode: 'browser-fallback', error };
    bridge.storageStatus = status;
    updateStorageState({ status });
    return status;
  }
}

/**
 * Adds what a fallback run kept to the vault (the merge never puts an older copy over a newer
 * one) and lets the stores read the result. The kept copy is let go only once the vault has
 * confirmed every merged value; otherwise it is offered again. Resolves with whether it was.
 */
export async function addKeptRun(): Promise<boolean> {
  if (currentBridge()?.storageStatus.mode !== 'native') return false;
  const changes = planKeptMerge(keptWrites(), (key) => currentBridge()!.storage.readValue(key));
  for (const change of changes) writeStoredText(change.key, change.text);
  updateStorageState({ generation: storageState().generation + 1, kept: null });
  const stored = await Promise.all(changes.map((change) => whenStored(change.key)));
  if (stored.every(Boolean)) {
    clearKeptRun();
    return true;
  }
  console.warn('Quenby could not add everything kept while the vault was closed; it stays kept.');
  updateStorageState({ kept: keptChangesFor(currentBridge()!.storage) });
  return false;
}

/** Lets go of what a fallback run kept, after the user has said so. */
export function discardKeptRun(): void {
  clearKeptRun();
  updateStorageState({ kept: null });
}
