// The pictures the page has read, kept in memory within a fixed budget. Entries show their
// pictures on demand: a journal of photos is never read whole, and a long session keeps only the
// most recently shown pictures.

import { pictureKey } from './picture-refs';
import { readPictureValues } from './picture-shelf';

/** Characters of data URL text kept at most (one byte each for base64): about 48 MB. */
export const pictureCacheBudget = 48 * 1024 * 1024;

const kept = new Map<string, string>();
let keptChars = 0;
const loading = new Map<string, Promise<string | null>>();
let queued: Array<{ hash: string; resolve: (url: string | null) => void }> = [];

function isPictureUrl(value: string): boolean {
  return value.startsWith('data:image/');
}

/** Keeps a picture as the most recently used, letting the oldest go while over budget. */
export function rememberPicture(hash: string, dataUrl: string): void {
  const earlier = kept.get(hash);
  if (earlier !== undefined) {
    kept.delete(hash);
    keptChars -= earlier.length;
  }
  kept.set(hash, dataUrl);
  keptChars += dataUrl.length;
  for (const [oldest, url] of kept) {
    if (keptChars <= pictureCacheBudget || oldest === hash) break;
    kept.delete(oldest);
    keptChars -= url.length;
  }
}

/** The picture's data URL when it is in memory now (and marks it as just used). */
export function cachedPicture(hash: string): string | undefined {
  const url = kept.get(hash);
  if (url !== undefined) {
    kept.delete(hash);
    kept.set(hash, url);
  }
  return url;
}

async function readQueued(): Promise<void> {
  const batch = queued;
  queued = [];
  let values = new Map<string, string>();
  try {
    values = await readPictureValues([...new Set(batch.map(({ hash }) => pictureKey(hash)))]);
  } catch (reason) {
    console.warn('Quenby could not read a picture from the vault.', reason);
  }
  for (const { hash, resolve } of batch) {
    const value = values.get(pictureKey(hash));
    const url = value !== undefined && isPictureUrl(value) ? value : null;
    if (url !== null) rememberPicture(hash, url);
    loading.delete(hash);
    resolve(url);
  }
}

/**
 * The picture's data URL, read from the vault when it is not in memory; null when the vault has
 * no such picture or cannot be read. Pictures asked for together are read in one go.
 */
export function loadPicture(hash: string): Promise<string | null> {
  const known = cachedPicture(hash);
  if (known !== undefined) return Promise.resolve(known);
  const pending = loading.get(hash);
  if (pending) return pending;
  const read = new Promise<string | null>((resolve) => {
    if (queued.length === 0) queueMicrotask(() => void readQueued());
    queued.push({ hash, resolve });
  });
  loading.set(hash, read);
  return read;
}

export function forgetCachedPictures(): void {
  kept.clear();
  keptChars = 0;
}
