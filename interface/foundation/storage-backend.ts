// The storage back end the bridge publishes as `storage`, and what the storage layer calls.

export interface StorageBackend {
  readValue(key: string): string | null;
  writeValue(key: string, text: string): void;
  removeValue(key: string): void;
}

export type StorageStatus =
  { readonly mode: 'native' } | { readonly mode: 'browser-fallback'; readonly error: string };
