// The one place that touches the web view's local storage. Every access swallows its
// exception: storage may be unavailable or full, and a failed read simply yields null.

function store(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function readLocalText(key: string): string | null {
  try {
    return store()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

// No engine's local storage holds more than 5 Mi UTF-16 units for an origin (10 MiB), so a longer
// text is refused without trying: the attempt alone copies the whole text on the page's thread.
const beyondAnyQuota = 5 * 1024 * 1024;

/**
 * Stores `text` under `key`; false when local storage is unavailable or refused it (it holds
 * about 5 MB per origin). A refused write leaves whatever the key held before.
 */
export function writeLocalText(key: string, text: string): boolean {
  if (text.length > beyondAnyQuota) return false;
  try {
    const storage = store();
    if (!storage) return false;
    storage.setItem(key, text);
    return true;
  } catch {
    return false;
  }
}

export function removeLocalText(key: string): void {
  try {
    store()?.removeItem(key);
  } catch {
    // Nothing to do: an unavailable store holds nothing to remove.
  }
}

/**
 * Calls `listener` when another document changes `key` in local storage (the value is null when
 * the key was removed or the whole store cleared). Returns the unsubscribe function.
 */
export function onLocalTextChange(
  key: string,
  listener: (value: string | null) => void,
): () => void {
  if (typeof window === 'undefined') return () => {};
  const handle = (event: StorageEvent) => {
    if (event.key === key || event.key === null)
      listener(event.key === null ? null : event.newValue);
  };
  window.addEventListener('storage', handle);
  return () => window.removeEventListener('storage', handle);
}
