// Bodies in the forms the files the user handles carry: an export, a backup or an import holds
// every picture inline as a data URL, exactly as bodies held them before pictures were stored
// apart; the stored workspace keeps them apart.

import { cachedPicture } from './picture-cache';
import { keepInlinePictures, pictureHash } from './picture-intake';
import {
  hashOfRef,
  imageSourcesIn,
  isInlinePicture,
  pictureKey,
  pictureRef,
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
  const sources = inlineSourcesIn(records);
  if (sources.length === 0) return records;
  return withSourcesReplaced(records, await keepInlinePictures(sources, holder));
}

/** The `src` of every inline picture in the bodies of `records`. */
function inlineSourcesIn(records: readonly unknown[]): string[] {
  const sources: string[] = [];
  for (const record of records) {
    if (hasBody(record)) sources.push(...imageSourcesIn(record.body).filter(isInlinePicture));
  }
  return sources;
}

function withSourcesReplaced(records: readonly unknown[], refs: ReadonlyMap<string, string>) {
  return records.map((record: unknown) => {
    if (!hasBody(record)) return record;
    const body = replaceImageSources(record.body, refs);
    return body === record.body ? record : { ...record, body };
  });
}

/**
 * The same as `withPicturesApart`, but nothing is stored: each distinct inline picture is
 * returned as a value to write under its key, for a caller that writes the pictures and the
 * bodies that refer to them as one change (see `writeWorkspace`). Where pictures are not kept
 * apart, the records come back as they are and there is nothing to write.
 */
export async function picturesApartAsWrites(
  records: unknown,
): Promise<{ records: unknown; pictures: Array<{ key: string; text: string }> }> {
  if (!Array.isArray(records) || !picturesStoredApart()) return { records, pictures: [] };
  const sources = new Set(inlineSourcesIn(records));
  if (sources.size === 0) return { records, pictures: [] };
  const refs = new Map<string, string>();
  const pictures: Array<{ key: string; text: string }> = [];
  for (const src of sources) {
    let hash: string;
    try {
      hash = await pictureHash(src);
    } catch {
      // A picture that cannot be read stays inline, as it always could.
      continue;
    }
    refs.set(src, pictureRef(hash));
    pictures.push({ key: pictureKey(hash), text: src });
  }
  return { records: withSourcesReplaced(records, refs), pictures };
}
