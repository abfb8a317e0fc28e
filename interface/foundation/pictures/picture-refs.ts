// How a body names a picture stored beside it.
//
// A picture taken into an entry is stored once, as its own vault value, under a key named by the
// SHA-256 of its bytes. The body keeps its `img` element (with `alt`, `title`, `width` and
// `height`) and names the picture in `src` with a reference of the form
//
//   quenby-picture:<64 lower-case hex digits of the SHA-256>
//
// which the interface resolves to the stored data URL when the picture is shown. A `src` that is
// a data URL (older bodies, browser preview) still works as it always did.

export const pictureRefScheme = 'quenby-picture:';
export const pictureKeyPrefix = 'norv.picture.';

const hashPattern = /^[0-9a-f]{64}$/;

export function isPictureHash(text: string): boolean {
  return hashPattern.test(text);
}

export function pictureRef(hash: string): string {
  return pictureRefScheme + hash;
}

export function pictureKey(hash: string): string {
  return pictureKeyPrefix + hash;
}

/** The hash a `src` refers to, or null when it is not a picture reference. */
export function hashOfRef(src: string): string | null {
  if (!src.startsWith(pictureRefScheme)) return null;
  const hash = src.slice(pictureRefScheme.length);
  return isPictureHash(hash) ? hash : null;
}

/** The hash a vault key names, or null for a key that is not a picture's. */
export function hashOfKey(key: string): string | null {
  if (!key.startsWith(pictureKeyPrefix)) return null;
  const hash = key.slice(pictureKeyPrefix.length);
  return isPictureHash(hash) ? hash : null;
}

const refPattern = /quenby-picture:([0-9a-f]{64})/g;

/**
 * Every picture a text refers to: a body, or a whole stored list as JSON text. Any mention
 * counts, so a reference is never missed however the text around it is written.
 */
export function pictureHashesIn(text: string, into: Set<string> = new Set()): Set<string> {
  if (!text.includes(pictureRefScheme)) return into;
  for (const match of text.matchAll(refPattern)) into.add(match[1] ?? '');
  return into;
}

// The `src` of an `img` tag, quoted with double or single quotes, or with an escaped double
// quote when the body sits inside a JSON text.
const imageSource = /(<img\b[^>]*?\ssrc\s*=\s*)(\\?"|')([^"'\\<>\s]*)\2/gi;

/** A picture carried inline: a base64 data URL of an image type. */
export function isInlinePicture(src: string): boolean {
  return /^data:image\/[a-z0-9.+-]+;base64,[a-z0-9+/]+=*$/i.test(src);
}

/** The `src` of every picture in `text` (a body, or a list of records as JSON text). */
export function imageSourcesIn(text: string): string[] {
  if (!/<img/i.test(text)) return [];
  return Array.from(text.matchAll(imageSource), (match) => match[3] ?? '');
}

/** `text` with each picture `src` found in `replacements` replaced; others left as they are. */
export function replaceImageSources(
  text: string,
  replacements: ReadonlyMap<string, string>,
): string {
  if (replacements.size === 0 || !/<img/i.test(text)) return text;
  return text.replace(imageSource, (whole, head: string, quote: string, src: string) => {
    const next = replacements.get(src);
    return next === undefined ? whole : `${head}${quote}${next}${quote}`;
  });
}
