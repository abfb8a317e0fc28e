// A word index of a journal's bodies, so that how often a message's words occur in every body is
// known without reading the bodies again. A word here is a run of characters without white
// space in the folded body, as the journal's search text holds it; a query term (which never
// holds white space) can only occur inside such a word, so the occurrences of a term in a body
// are the occurrences in each of its words, times how often the body holds that word.

import { countOccurrences } from './scoring';

/**
 * The words of the bodies an index was made from, by number. A dictionary belongs to one owner
 * (a chat screen) and holds only words of entries it still indexes: see `keepOnly`.
 */
export class WordDictionary {
  private numbers = new Map<string, number>();
  /** Word n's text. */
  texts: string[] = [];

  numberOf(word: string): number {
    let number = this.numbers.get(word);
    if (number === undefined) {
      number = this.texts.length;
      // A long word split from a body may be a view into that whole body's text; a copy of its
      // own keeps the body from living on in the dictionary.
      const own = word.length < 13 ? word : Array.from(word).join('');
      this.numbers.set(own, number);
      this.texts.push(own);
    }
    return number;
  }

  /**
   * Drops every word not in `bodies`, numbering the rest afresh, and returns those bodies in the
   * new numbers (same order).
   */
  keepOnly(bodies: readonly BodyWords[]): BodyWords[] {
    const renumber = new Int32Array(this.texts.length).fill(-1);
    const texts: string[] = [];
    const numbers = new Map<string, number>();
    const kept = bodies.map(({ words, counts }) => {
      const next = new Int32Array(words.length);
      for (let at = 0; at < words.length; at += 1) {
        const old = words[at]!;
        if (renumber[old] === -1) {
          renumber[old] = texts.length;
          numbers.set(this.texts[old]!, texts.length);
          texts.push(this.texts[old]!);
        }
        next[at] = renumber[old]!;
      }
      return { words: next, counts };
    });
    this.texts = texts;
    this.numbers = numbers;
    return kept;
  }

  clear(): void {
    this.numbers = new Map();
    this.texts = [];
  }
}

/** The distinct words of one body with how often each occurs. */
export interface BodyWords {
  words: Int32Array;
  counts: Uint16Array;
}

/** The words of a folded body (lower-cased, white space as single spaces or any run). */
export function bodyWordsOf(folded: string, dictionary: WordDictionary): BodyWords {
  const tally = new Map<number, number>();
  for (const word of folded.split(/\s+/)) {
    if (!word) continue;
    const number = dictionary.numberOf(word);
    tally.set(number, (tally.get(number) ?? 0) + 1);
  }
  const words = new Int32Array(tally.size);
  const counts = new Uint16Array(tally.size);
  let at = 0;
  for (const [number, count] of tally) {
    words[at] = number;
    counts[at] = Math.min(count, 0xffff);
    at += 1;
  }
  return { words, counts };
}

/** Which bodies of a list hold each word, and how often. */
export interface WordIndex {
  /** For word n, its postings are `places` and `counts` from `starts[n]` to `starts[n + 1]`. */
  starts: Int32Array;
  places: Int32Array;
  counts: Uint16Array;
}

export function wordIndexOf(bodies: readonly BodyWords[], dictionary: WordDictionary): WordIndex {
  const wordCount = dictionary.texts.length;
  const starts = new Int32Array(wordCount + 1);
  for (const body of bodies) for (const word of body.words) starts[word + 1]! += 1;
  for (let word = 0; word < wordCount; word += 1) starts[word + 1]! += starts[word]!;
  const filled = starts.slice(0, wordCount);
  const places = new Int32Array(starts[wordCount]!);
  const counts = new Uint16Array(starts[wordCount]!);
  bodies.forEach((body, place) => {
    for (let at = 0; at < body.words.length; at += 1) {
      const slot = filled[body.words[at]!]!++;
      places[slot] = place;
      counts[slot] = body.counts[at]!;
    }
  });
  return { starts, places, counts };
}

/**
 * Occurrences of `term` in every body of the index, by place, counting at most `cap` (no more
 * than 255).
 */
export function termCounts(
  index: WordIndex,
  dictionary: WordDictionary,
  placeCount: number,
  term: string,
  cap: number,
): Uint8Array {
  const found = new Uint8Array(placeCount);
  const wordCount = index.starts.length - 1;
  for (let word = 0; word < wordCount; word += 1) {
    const text = dictionary.texts[word]!;
    if (text.length < term.length || !text.includes(term)) continue;
    const each = countOccurrences(text, term, cap);
    for (let slot = index.starts[word]!; slot < index.starts[word + 1]!; slot += 1) {
      const place = index.places[slot]!;
      found[place] = Math.min(cap, found[place]! + each * index.counts[slot]!);
    }
  }
  return found;
}
