/**
 * The id of a new provider profile or sample record: a random UUID, or a random base-36 text where
 * the page has no UUID source. Either is a valid key-store account name (letters, digits, hyphens).
 */
export function newPrefsId(): string {
  const uuid = globalThis.crypto?.randomUUID?.bind(globalThis.crypto);
  if (uuid) return uuid();
  const random = () => Math.random().toString(36).slice(2, 10).padEnd(8, '0');
  return `${Date.now().toString(36)}${random()}${random()}`;
}
