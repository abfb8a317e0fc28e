// Entries as the selection reads them: their heads (everything but the body) in a list, their
// creation times in a column, and their bodies behind a few questions, so a source that keeps
// its own texts (the journal's search index) can answer them without rendering every body.

import { composed, foldForMatching } from './query-terms';
import { countOccurrences } from './scoring';
import type { ContextEntry } from './types';

/** A context entry without its body. */
export type ContextEntryHead = Omit<ContextEntry, 'body'>;

export interface PreparedEntries {
  readonly heads: readonly ContextEntryHead[];
  /** Creation times in milliseconds; NaN where not valid. */
  readonly times: Float64Array;
  /** Whether the body has any text. */
  hasText(at: number): boolean;
  /** The body as plain text, trimmed. */
  text(at: number): string;
  /** The trimmed body, lower-cased. */
  lowerText(at: number): string;
  lowerTitle(at: number): string;
  /** The tags joined by spaces, lower-cased. */
  lowerTags(at: number): string;
  /**
   * Non-overlapping occurrences of `term` (lower-cased, without white space) in the lower-cased
   * body, counting at most `cap`.
   */
  countInBody(at: number, term: string, cap: number): number;
}

function lazyColumn<T>(count: number, make: (at: number) => T): (at: number) => T {
  const made = new Array<T | undefined>(count);
  return (at) => {
    let value = made[at];
    if (value === undefined) {
      value = make(at);
      made[at] = value;
    }
    return value;
  };
}

/** Context entries whose bodies are at hand. */
export function prepareEntries(entries: readonly ContextEntry[]): PreparedEntries {
  const text = lazyColumn(entries.length, (at) => composed(entries[at]!.body.trim()));
  const lowerText = lazyColumn(entries.length, (at) => foldForMatching(text(at)));
  return {
    heads: entries,
    times: Float64Array.from(entries, (entry) => Date.parse(entry.createdAt)),
    hasText: (at) => text(at) !== '',
    text,
    lowerText,
    lowerTitle: lazyColumn(entries.length, (at) => foldForMatching(entries[at]!.title)),
    lowerTags: lazyColumn(entries.length, (at) => foldForMatching(entries[at]!.tags.join(' '))),
    countInBody: (at, term, cap) => countOccurrences(lowerText(at), term, cap),
  };
}

/** The entries at the given places, in that order. */
export function preparedSubset(
  prepared: PreparedEntries,
  places: readonly number[],
): PreparedEntries {
  const source = (at: number) => places[at]!;
  return {
    heads: places.map((at) => prepared.heads[at]!),
    times: Float64Array.from(places, (at) => prepared.times[at]!),
    hasText: (at) => prepared.hasText(source(at)),
    text: (at) => prepared.text(source(at)),
    lowerText: (at) => prepared.lowerText(source(at)),
    lowerTitle: (at) => prepared.lowerTitle(source(at)),
    lowerTags: (at) => prepared.lowerTags(source(at)),
    countInBody: (at, term, cap) => prepared.countInBody(source(at), term, cap),
  };
}
