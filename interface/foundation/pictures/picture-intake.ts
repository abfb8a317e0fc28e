// Taking a picture in: every picture that enters a body (pasted, dropped, chosen, restored,
// imported or moved out of an older body) comes through here.

import { rememberPicture } from './picture-cache';
import { holdPictures, holdTakenPicture } from './picture-holds';
import { isInlinePicture, pictureKey, pictureRef } from './picture-refs';
import { picturesStoredApart, putPictureValue } from './picture-shelf';

function toHex(bytes: ArrayBuffer): string {
  return Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

function bytesOf(dataUrl: string): Uint8Array<ArrayBuffer> {
  const binary = atob(dataUrl.slice(dataUrl.indexOf(',') + 1));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** The SHA-256 of the picture's bytes, in lower-case hex. */
export async function pictureHash(dataUrl: string): Promise<string> {
  return toHex(await crypto.subtle.digest('SHA-256', bytesOf(dataUrl)));
}

/**
 * Stores a picture given as a base64 data URL and returns the `src` a body should carry: the
 * picture's reference once the vault has confirmed the picture, so no body ever refers to a
 * picture that is not stored. Where pictures are not kept apart (no vault this run), or the
 * vault refused it, the picture stays inline: the body then carries it whole, and a later start
 * moves it out. Identical pictures share one stored value. `showSoon` keeps it in memory for the
 * screen that is about to show it; `holder` holds it (see picture-holds) until released.
 */
export async function keepPicture(
  dataUrl: string,
  showSoon = true,
  holder?: object,
): Promise<string> {
  if (!picturesStoredApart() || !isInlinePicture(dataUrl)) return dataUrl;
  let hash: string;
  try {
    hash = await pictureHash(dataUrl);
  } catch {
    return dataUrl;
  }
  // Held before the write goes out: a sweep deciding now must not remove this picture. A holder
  // lets go once the bodies that refer to it are written; without one, the editor that shows
  // the picture takes the hold over.
  if (holder) holdPictures(holder, [hash]);
  else holdTakenPicture(hash);
  try {
    await putPictureValue(pictureKey(hash), dataUrl);
  } catch (reason) {
    console.warn('Quenby could not store a picture apart; it stays inside the entry.', reason);
    return dataUrl;
  }
  // The editor shows what it just took in: no read back from the vault.
  if (showSoon) rememberPicture(hash, dataUrl);
  return pictureRef(hash);
}

/**
 * Stores every distinct inline picture among `sources` and returns, for each one the vault
 * confirmed, the reference that replaces it. A few go at a time. Each stays held by `holder`
 * until the caller has written the bodies that refer to it and releases the holder.
 */
export async function keepInlinePictures(
  sources: Iterable<string>,
  holder: object,
  atOnce = 3,
): Promise<Map<string, string>> {
  const waiting = [...new Set(sources)].filter(isInlinePicture);
  const out = new Map<string, string>();
  const worker = async () => {
    for (let src = waiting.pop(); src !== undefined; src = waiting.pop()) {
      const kept = await keepPicture(src, false, holder);
      if (kept !== src) out.set(src, kept);
    }
  };
  await Promise.all(Array.from({ length: Math.min(atOnce, waiting.length) }, worker));
  return out;
}
