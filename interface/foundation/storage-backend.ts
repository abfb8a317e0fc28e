// The storage back end the bridge publishes as `storage`, and what the storage layer calls.

export interface StorageBackend {
  readValue(key: string): string | null;
  writeValue(key: string, text: string): void;
  removeValue(key: string): void;
  /**
   * Settles once the newest write or removal of `key` issued so far has been kept (true: the
   * vault confirmed it, or local storage took it) or has failed (false).
   */
  whenStored?(key: string): Promise<boolean>;
  /**
   * Keeps new vault commands from starting until the returned release is called (or a few
   * seconds have passed): values are already in memory and in the local shadow, only their
   * upload waits. Something that must reach the host first (a chat request) holds them.
   */
  holdWrites?(): () => void;
  /** The same, with the host's sentence when it refused. */
  storedOutcome?(key: string): Promise<StoredOutcome>;
}

/** Whether a write or removal reached the vault; when it did not, the host's reason. */
export type StoredOutcome = { stored: true } | { stored: false; reason: string };

export type StorageStatus =
  { readonly mode: 'native' } | { readonly mode: 'browser-fallback'; readonly error: string };
