// Ids of request drafts and responses: a bare random UUID where the page can make one.

function randomBase36(): string {
  return Math.random().toString(36).slice(2, 8).padEnd(6, '0');
}

/** A random UUID, or the prefix, the time in base 36, a hyphen and six random characters. */
export function randomRequestId(fallbackPrefix: string): string {
  const uuid = globalThis.crypto?.randomUUID?.bind(globalThis.crypto);
  if (uuid) return uuid();
  return `${fallbackPrefix}-${Date.now().toString(36)}-${randomBase36()}`;
}

export function newDraftId(): string {
  return randomRequestId('ai');
}
