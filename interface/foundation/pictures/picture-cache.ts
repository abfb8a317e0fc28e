// The pictures the page has read, kept in memory within a fixed budget. Entries show their
// pictures on demand: a journal of photos is never read whole, and a long session keeps only the
// most recently shown pictures.

import { pictureHashesIn, pictureKey } from './picture-refs';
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

/** How long the pointer or focus rests on an entry before its pictures are read ahead. */
export const warmRestMs = 120;
/** Pictures read ahead of one entry: those at its top, which show first. */
const warmLimit = 2;

let warmTimer: ReturnType<typeof setTimeout> | null = null;

/** Stops a read-ahead that has not started yet. */
export function cancelPictureWarm(): void {
  if (warmTimer !== null) clearTimeout(warmTimer);
  warmTimer = null;
}

/**
 * Reads the first pictures `body` names into memory once the pointer or focus has rested on its
 * entry a moment, so that opening it shows them with its text. Passing over entries (scrolling
 * under the pointer, walking with the keyboard) reads nothing.
 */
export function warmPicturesSoon(body: string): void {
  cancelPictureWarm();
  const hashes = [...pictureHashesIn(body)].slice(0, warmLimit);
  if (hashes.length === 0) return;
  warmTimer = setTimeout(() => {
    warmTimer = null;
    for (const hash of hashes) void loadPicture(hash);
  }, warmRestMs);
}
