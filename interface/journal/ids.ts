// Identifiers of stored records and the slugs of custom moods and topics.

export type IdPrefix = 'e' | 'j' | 'draft' | 'chat' | 'msg';

/**
 * A new id: the kind prefix, a hyphen and a random UUID. Pages outside a secure context have no
 * UUID source; there the base-36 time and six random base-36 characters stand in.
 */
export function createId(prefix: IdPrefix): string {
  const uuid = globalThis.crypto?.randomUUID?.bind(globalThis.crypto);
  if (uuid) return `${prefix}-${uuid()}`;
  const random = Math.random().toString(36).slice(2, 8).padEnd(6, '0');
  return `${prefix}-${Date.now().toString(36)}-${random}`;
}

/**
 * The id of a custom mood or topic label: long walks! becomes long-walks. An empty result means
 * the label cannot be used.
 */
export function slugify(label: string): string {
  return label
    .toLowerCase()
    .trim()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
}
