// Imported entries get ids that follow from where they came from: the same Day One entry, or
// the same file with the same content, always gets the same id, so an import run twice adds
// nothing the second time.

const namespace = 'quenby.import.v1\n';

/** `e-` and a UUID made from the SHA-256 of the entry's source key (version 8, RFC 9562). */
export async function importedEntryId(sourceKey: string): Promise<string> {
  const digest = new Uint8Array(
    await crypto.subtle.digest('SHA-256', new TextEncoder().encode(namespace + sourceKey)),
  );
  const bytes = digest.slice(0, 16);
  bytes[6] = (bytes[6]! & 0x0f) | 0x80;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
  return `e-${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
