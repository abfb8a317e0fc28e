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
}

export type StorageStatus =
  { readonly mode: 'native' } | { readonly mode: 'browser-fallback'; readonly error: string };
