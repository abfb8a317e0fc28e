// Entry bodies as plain text for the AI features, with their own words for pictures.

import { entryPlainText, plainTextFromBody, type Entry } from '../../journal';

/** What a picture becomes in the text of a request. */
export const contextImageLabel = '[Image included, not readable as text]';

/** What a picture becomes in the journal-for-AI file. */
export const fileImageLabel = '[Image omitted]';

/**
 * The entry's plain text with pictures as `imageLabel`. The journal keeps every body's plain text
 * (with its own picture label) for the browser; a body without pictures or other media reads the
 * same whatever the label, so that text is used as it is and only bodies with media are read again.
 */
export function labelledPlainText(entry: Pick<Entry, 'body'>, imageLabel: string): string {
  return readsAsJournalPlainText(entry)
    ? entryPlainText(entry)
    : plainTextFromBody(entry.body, imageLabel);
}

/** Whether the journal's plain text of the entry is its text for the AI as well. */
export function readsAsJournalPlainText(entry: Pick<Entry, 'body'>): boolean {
  // The journal's picture label and "[Image: ...]" both start so: without it, the body had no
  // media (or the writer typed those characters, and the body is simply read again).
  return !entryPlainText(entry).includes('[Image');
}
