// Entry bodies as plain text for the AI features, with their own words for pictures.

import { entryPlainText, plainTextFromBody, type Entry } from '../../journal';

/** What a picture becomes in the text of a request. */
export const contextImageLabel = '[Image included, not readable as text]';

// The elements whose plain text depends on the picture label.
const mediaMarkup = /<(?:img|video|audio|iframe|embed|object)\b/i;

/**
 * The entry's plain text with pictures as `imageLabel` (or their description, when they have one
 * and `describeImages` is on). A body without pictures or other media reads the same whatever
 * the label, so the journal's own plain text of it (kept per entry) is used; only bodies with
 * media are read again.
 */
export function labelledPlainText(
  entry: Pick<Entry, 'body'>,
  imageLabel: string,
  options: { describeImages?: boolean } = {},
): string {
  return mediaMarkup.test(entry.body)
    ? plainTextFromBody(entry.body, imageLabel, options)
    : entryPlainText(entry);
}
