// Where this run keeps its values, as the screens need to know it: the storage setting, a count
// that goes up whenever the stores must read storage afresh, and what a fallback run kept for the
// vault. Screens subscribe; the bridge and the recovery actions change it.

import type { KeptChange } from './kept-run';
import type { StorageStatus } from './storage-backend';

export interface StorageState {
  /** Null outside the desktop shell. */
  readonly status: StorageStatus | null;
  /** Goes up when the stores' values were replaced underneath them (the vault opened again). */
  readonly generation: number;
  /** Vault values that what a fallback run kept would add to; null when there is nothing. */
  readonly kept: readonly KeptChange[] | null;
  /** A fallback run's write that local storage refused: it lives only in this window. */
  readonly unkeptChange: boolean;
}

let state: StorageState = { status: null, generation: 0, kept: null, unkeptChange: false };
const listeners = new Set<() => void>();

/** The current state; the same object until something changes, so screens can compare it. */
export function storageState(): StorageState {
  return state;
}

export function onStorageStateChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function updateStorageState(change: Partial<StorageState>): void {
  state = { ...state, ...change };
  for (const listener of [...listeners]) listener();
}

/** Back to a page that has not started; only tests need this. */
export function resetStorageStateForTests(): void {
  state = { status: null, generation: 0, kept: null, unkeptChange: false };
}
