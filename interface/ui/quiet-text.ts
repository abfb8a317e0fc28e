// The editing rules of QuietTextField, kept apart from the component so they read plainly.

export const quietTextDefaultMaxLength = 4000;
export const secretBulletLimit = 24;

export interface InsertOptions {
  numeric?: boolean;
  maxLength?: number;
  /** After select-all the insertion replaces the whole value. */
  replaceAll?: boolean;
  /** A single-line box turns line breaks into spaces. */
  multiline?: boolean;
}

const segmenter =
  typeof Intl !== 'undefined' && 'Segmenter' in Intl
    ? new Intl.Segmenter(undefined, { granularity: 'grapheme' })
    : null;

const isHighSurrogate = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;
const isLowSurrogate = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;

/**
 * The longest start of `text` that is at most `limit` UTF-16 units long and ends between two
 * characters as the reader sees them: never inside a surrogate pair, an emoji sequence or a letter
 * with its accents.
 */
export function cutToLength(text: string, limit: number): string {
  if (text.length <= limit) return text;
  let end = Math.max(0, limit);
  if (segmenter) {
    let boundary = 0;
    for (const { index } of segmenter.segment(text)) {
      if (index > end) break;
      boundary = index;
    }
    end = boundary;
  } else if (end > 0 && isHighSurrogate(text.charCodeAt(end - 1))) {
    end -= 1;
  }
  return text.slice(0, end);
}

/** The value after inserting `text`, or null when nothing would be inserted. */
export function insertText(
  value: string,
  text: string,
  options: InsertOptions = {},
): string | null {
  let inserted = options.multiline
    ? text.replace(/\r\n?/g, '\n')
    : text.replace(/\r\n|[\r\n]/g, ' ');
  if (options.numeric) inserted = inserted.replace(/\D+/g, '');
  if (inserted === '') return null;
  const combined = options.replaceAll ? inserted : value + inserted;
  return cutToLength(combined, options.maxLength ?? quietTextDefaultMaxLength);
}

/** The value without its last character: a whole emoji, flag or accented letter goes at once. */
export function removeLastCharacter(value: string): string {
  if (value === '') return value;
  if (segmenter) {
    let last = 0;
    for (const { index } of segmenter.segment(value)) last = index;
    return value.slice(0, last);
  }
  const cut = isLowSurrogate(value.charCodeAt(value.length - 1)) && value.length >= 2 ? 2 : 1;
  return value.slice(0, value.length - cut);
}

/** What a secret box shows: one bullet a character, at most 24, so the length stays vague. */
export function secretDisplay(value: string): string {
  return '•'.repeat(Math.min(value.length, secretBulletLimit));
}

/**
 * How the native field's text changed from `before` to `after`, given that its caret only ever
 * sits at the end: the part of `before` that is kept and the text added after it.
 */
export function textChange(before: string, after: string): { kept: string; added: string } {
  let common = 0;
  const most = Math.min(before.length, after.length);
  while (common < most && before.charCodeAt(common) === after.charCodeAt(common)) common += 1;
  // Never split a surrogate pair between the two halves.
  if (common > 0 && isHighSurrogate(after.charCodeAt(common - 1))) common -= 1;
  return { kept: after.slice(0, common), added: after.slice(common) };
}
