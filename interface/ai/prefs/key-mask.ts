/** Stands in for a mask when a profile was saved without a new key and had none. */
export const keySavedSeparately = 'saved separately';

// Up to this length a key is masked whole: its first 3 and last 4 characters would show most
// of it (a key of 7 all of it).
const wholeMaskLength = 10;

/**
 * The masked form of a provider key, the only form a profile keeps: a key of up to 10
 * characters becomes one bullet per character, a longer one its first 3 characters, "…" and its
 * last 4.
 */
export function maskProviderKey(key: string): string {
  const trimmed = key.trim();
  if (trimmed.length <= wholeMaskLength) return '•'.repeat(trimmed.length);
  return `${trimmed.slice(0, 3)}…${trimmed.slice(-4)}`;
}
