/** Stands in for a mask when a profile was saved without a new key and had none. */
export const keySavedSeparately = 'saved separately';

/**
 * The masked form of a provider key, the only form a profile keeps: a key of up to 6 characters
 * becomes one bullet per character, a longer one its first 3 characters, "…" and its last 4.
 */
export function maskProviderKey(key: string): string {
  const trimmed = key.trim();
  if (trimmed.length <= 6) return '•'.repeat(trimmed.length);
  return `${trimmed.slice(0, 3)}…${trimmed.slice(-4)}`;
}
