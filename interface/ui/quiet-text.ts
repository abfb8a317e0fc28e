// The editing rules of QuietTextField, kept apart from the component so they read plainly.

export const quietTextDefaultMaxLength = 4000;
export const secretBulletLimit = 24;

export interface InsertOptions {
  numeric?: boolean;
  maxLength?: number;
  /** After select-all the insertion replaces the whole value. */
  replaceAll?: boolean;
}

/** The value after inserting `text`, or null when nothing would be inserted. */
export function insertText(
  value: string,
  text: string,
  options: InsertOptions = {},
): string | null {
  const inserted = options.numeric ? text.replace(/\D+/g, '') : text;
  if (inserted === '') return null;
  const combined = options.replaceAll ? inserted : value + inserted;
  return combined.slice(0, options.maxLength ?? quietTextDefaultMaxLength);
}

/** The value without its last character; a surrogate pair counts as one character. */
export function removeLastCharacter(value: string): string {
  if (value === '') return value;
  const last = value.charCodeAt(value.length - 1);
  const cut = last >= 0xdc00 && last <= 0xdfff && value.length >= 2 ? 2 : 1;
  return value.slice(0, value.length - cut);
}

/** What a secret box shows: one bullet a character, at most 24, so the length stays vague. */
export function secretDisplay(value: string): string {
  return '•'.repeat(Math.min(value.length, secretBulletLimit));
}

/** A key press that types one character (letters, digits, space, an emoji). */
export function typedCharacter(key: string): string | null {
  return [...key].length === 1 ? key : null;
}
