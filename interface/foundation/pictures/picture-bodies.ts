// Bodies in the forms the files the user handles carry: an export, a backup or an import holds
// every picture inline as a data URL, exactly as bodies held them before pictures were stored
// apart; the stored workspace keeps them apart.

import { cachedPicture } from './picture-cache';
import { keepInlinePictures } from './picture-intake';
import {
  hashOfRef,
  imageSourcesIn,
  isInlinePicture,
  pictureKey,
  replaceImageSources,
} from './picture-refs';
import { picturesStoredApart, readPictureValues } from './picture-shelf';

interface WithBody {
  body: string;
}

/**
 * The records with every picture reference in their bodies replaced by the stored picture as a
 * data URL. A picture the vault does not hold keeps its reference. Records without references
 * are returned as they are.
 */
export async function withPicturesInline<T extends WithBody>(records: readonly T[]): Promise<T[]> {
  const refs = new Set<string>();
  for (const record of records) {
    for (const src of imageSourcesIn(record.body)) if (hashOfRef(src)) refs.add(src);
  }
  if (refs.size === 0) return [...records];
  const inline = new Map<string, string>();
  const unread: string[] = [];
  for (const ref of refs) {
    const known = cachedPicture(hashOfRef(ref) ?? '');
    if (known !== undefined) inline.set(ref, known);
    else unread.push(ref);
  }
  if (unread.length > 0) {
    const values = await readPictureValues(unread.map((ref) => pictureKey(hashOfRef(ref) ?? '')));
    for (const ref of unread) {
      const value = values.get(pictureKey(hashOfRef(ref) ?? ''));
      if (value?.startsWith('data:image/')) inline.set(ref, value);
    }
  }
  return records.map((record) => {
    const body = replaceImageSources(record.body, inline);
    return body === record.body ? record : { ...record, body };
  });
}

function hasBody(value: unknown): value is WithBody {
  return (
    typeof value === 'object' &&
    value !== null &&
    typeof (value as { body?: unknown }).body === 'string'
  );
}

/**
 * Stored records as a file gives them (not yet checked) with their inline pictures stored
 * apart and referred to. Only pictures the vault confirmed are replaced; anything else, and any
 * element that is not a record with a body, is left as it is. The stored pictures stay held by
 * `holder` until the caller has written the records and releases it.
 */
export async function withPicturesApart(records: unknown, holder: object): Promise<unknown> {
  if (!Array.isArray(records) || !picturesStoredApart()) return records;
  const sources: string[] = [];
  for (const record of records) {
    if (hasBody(record)) sources.push(...imageSourcesIn(record.body).filter(isInlinePicture));
  }
  if (sources.length === 0) return records;
  const refs = await keepInlinePictures(sources, holder);
  return records.map((record: unknown) => {
    if (!hasBody(record)) return record;
    const body = replaceImageSources(record.body, refs);
    return body === record.body ? record : { ...record, body };
  });
}
