// The journal store's entries as the selection reads them, answered from what the journal
// already keeps for its browser: each entry's search text (title, body words, tags, moods and
// journal, folded to lower case) tells whether the body has text and how often it holds a word,
// and the search index tells which entries cannot hold a word at all. A body is rendered to plain
// text only when its excerpt is taken.

import {
  entryPlainText,
  entrySearchText,
  normaliseSearchText,
  plainTextFromBody,
  type Entry,
} from '../../journal';
import {
  bodyWordsOf,
  termCounts,
  WordDictionary,
  wordIndexOf,
  type BodyWords,
  type WordIndex,
} from './body-words';
import { contextEntryOf } from './context-entry';
import { contextImageLabel } from './plain-text';
import { preparedSubset, type ContextEntryHead, type PreparedEntries } from './prepared';
import { composed, foldForMatching } from './query-terms';
import { countOccurrences, occurrenceCap } from './scoring';
import { isWithheldFromAi, type TermScreen } from './selection';
import type { ContextEntry } from './types';

// Where an entry's body lies in its search text. The search text is the folded title, body
// words and ids, each part folded on its own and joined by single spaces; so the body starts
// after the folded title and ends before the folded ids. Bodies with pictures or other media
// read differently for the AI ("[Image included, ...]"), so they are rendered instead.
interface BodyView {
  /** The search text, when the body is read from it. */
  search?: string;
  start: number;
  end: number;
  /** The body rendered for the AI, lower-cased, when it is not read from the search text. */
  lower?: string;
}

function bodyViewOf(entry: Entry): BodyView {
  const search = entrySearchText(entry);
  const head = normaliseSearchText(entry.title);
  const tail = normaliseSearchText(
    [...entry.moodIds, ...entry.topicIds, entry.journalId].join(' '),
  );
  const start = head ? head.length + 1 : 0;
  const end = search.length - (tail ? tail.length + 1 : 0);
  const framed = search.startsWith(head) && search.endsWith(tail);
  // Terms are in NFC; a search text that is not (decomposed accents) is rendered instead.
  if (framed && !(end > start && search.includes('[image', start)) && composed(search) === search) {
    return { search, start, end: Math.max(start, end) };
  }
  const lower = foldForMatching(plainTextFromBody(entry.body, contextImageLabel).trim());
  return { start: 0, end: lower.length, lower };
}

const noWords: BodyWords = { words: new Int32Array(0), counts: new Uint16Array(0) };

/**
 * What a chat screen keeps of the journal it was opened over: each body's words, numbered in a
 * dictionary of its own, and the word index of the newest entry list. It lives as long as the
 * screen (which drops it on closing), and holds the words of the entries of that list only:
 * taking a new list (an entry deleted or changed) lets go of the ones no longer in it. Bodies the
 * privacy rules keep from every AI feature are never read into it.
 */
export class ChatContext {
  private dictionary = new WordDictionary();
  // Entries are values: a new list reuses the words of every entry it shares with the last one.
  private entryWords = new WeakMap<Entry, BodyWords>();
  private list: ListContext | undefined;

  /** The context of `entries`, made (and the last list's let go) when they are new. */
  listOf(entries: readonly Entry[]): ListContext {
    if (this.list && sameEntries(this.list.entries, entries)) return this.list;
    const previous = this.list;
    if (previous) {
      const listed = new Set(entries);
      if (previous.entries.some((entry) => !listed.has(entry))) this.keepOnlyWordsOf(entries);
    }
    this.list = makeListContext(
      entries,
      (entry, view) => this.wordsOfEntry(entry, view),
      () => this.dictionary,
    );
    return this.list;
  }

  private wordsOfEntry(entry: Entry, view: () => BodyView): BodyWords {
    if (isWithheldFromAi(headOf(entry))) return noWords;
    let words = this.entryWords.get(entry);
    if (!words) {
      const { lower, search, start, end } = view();
      words = bodyWordsOf(lower ?? search!.slice(start, end), this.dictionary);
      this.entryWords.set(entry, words);
    }
    return words;
  }

  // The dictionary is numbered afresh from the words of the entries still listed.
  private keepOnlyWordsOf(entries: readonly Entry[]): void {
    const kept = entries.filter((entry) => this.entryWords.has(entry));
    const renumbered = this.dictionary.keepOnly(kept.map((entry) => this.entryWords.get(entry)!));
    this.entryWords = new WeakMap(kept.map((entry, at) => [entry, renumbered[at]!]));
  }

  /** Every word it holds. */
  heldWords(): readonly string[] {
    return this.dictionary.texts;
  }

  /** Lets go of everything kept. */
  clear(): void {
    this.dictionary = new WordDictionary();
    this.entryWords = new WeakMap();
    this.list = undefined;
  }

  /**
   * Works out, a few milliseconds at a time, what the first chat message over `entries` would
   * otherwise work out at once (every body's words), so that a chat screen can start it when it
   * opens. Returns a function that stops it. A message sent before it is done finishes the rest.
   */
  warm(
    entries: readonly Entry[],
    later: (work: () => void) => void = (work) => void setTimeout(work, 0),
    sliceMs = 6,
  ): () => void {
    let stopped = false;
    let at = 0;
    const step = () => {
      if (stopped) return;
      const list = this.listOf(entries);
      const started = performance.now();
      const total = list.order.length;
      // At least one body a step, however short the slice.
      do {
        if (at < total) list.bodyWords(at);
        at += 1;
      } while (at < total && performance.now() - started < sliceMs);
      if (at < total) later(step);
      else
        later(() => {
          if (!stopped) list.words();
        });
    };
    later(step);
    return () => {
      stopped = true;
    };
  }
}

function lazy<T>(count: number, make: (at: number) => T): (at: number) => T {
  const made = new Array<T | undefined>(count);
  return (at) => (made[at] ??= make(at));
}

function headOf(entry: Entry): ContextEntryHead {
  return {
    id: entry.id,
    title: entry.title,
    createdAt: entry.createdAt || entry.date,
    journalId: entry.journalId,
    tags: entry.topicIds,
    private: entry.private === true,
    locked: entry.locked === true,
    excludedFromAi: entry.excludedFromAi === true,
  };
}

/** The entries at the given places of the list, in that order, read through their search texts. */
function preparedJournal(
  entries: readonly Entry[],
  order: readonly number[],
  wordsOfEntry: (entry: Entry, view: () => BodyView) => BodyWords,
): { prepared: PreparedEntries; words: (at: number) => BodyWords } {
  const count = order.length;
  const entryAt = (at: number) => entries[order[at]!]!;
  const heads = order.map((place) => headOf(entries[place]!));
  const view = lazy(count, (at) => bodyViewOf(entryAt(at)));
  const text = lazy(count, (at) => {
    const entry = entryAt(at);
    return composed(
      (view(at).lower === undefined
        ? entryPlainText(entry)
        : plainTextFromBody(entry.body, contextImageLabel)
      ).trim(),
    );
  });
  const prepared: PreparedEntries = {
    heads,
    times: Float64Array.from(heads, (head) => Date.parse(head.createdAt)),
    hasText: (at) => {
      const { start, end } = view(at);
      return end > start;
    },
    text,
    lowerText: (at) => view(at).lower ?? foldForMatching(text(at)),
    lowerTitle: lazy(count, (at) => foldForMatching(heads[at]!.title)),
    lowerTags: lazy(count, (at) => foldForMatching(heads[at]!.tags.join(' '))),
    countInBody: (at, term, cap) => {
      const { search, start, end, lower } = view(at);
      if (lower !== undefined) return countOccurrences(lower, term, cap);
      let found = 0;
      let from = search!.indexOf(term, start);
      while (from >= 0 && from + term.length <= end && found < cap) {
        found += 1;
        from = search!.indexOf(term, from + term.length);
      }
      return found;
    },
  };
  return { prepared, words: (at) => wordsOfEntry(entryAt(at), () => view(at)) };
}

interface ListContext {
  entries: readonly Entry[];
  /** The list place of each entry in newest-first order. */
  order: readonly number[];
  newestFirst: PreparedEntries;
  /** The words of every body, by place in newest-first order; made at the first message. */
  words: () => WordIndex;
  /** The words of one body, by place in newest-first order. */
  bodyWords: (at: number) => BodyWords;
  /** The dictionary the words are numbered in. */
  dictionary: () => WordDictionary;
}

// For prepared entries made from a journal list: the list's word index, and each entry's place
// in the newest-first order the index follows.
const listPlaces = new WeakMap<PreparedEntries, { places: Int32Array; list: ListContext }>();

function sameEntries(known: readonly Entry[], entries: readonly Entry[]): boolean {
  if (known.length !== entries.length) return false;
  for (let at = 0; at < entries.length; at += 1) if (known[at] !== entries[at]) return false;
  return true;
}

function newestFirstOrder(entries: readonly Entry[]): number[] {
  const keys = Float64Array.from(entries, (entry) => {
    const time = Date.parse(entry.createdAt || entry.date);
    return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
  });
  const order = entries.map((_entry, at) => at);
  return order.sort((a, b) => keys[b]! - keys[a]! || a - b);
}

function makeListContext(
  entries: readonly Entry[],
  wordsOfEntry: (entry: Entry, view: () => BodyView) => BodyWords,
  dictionary: () => WordDictionary,
): ListContext {
  const order = newestFirstOrder(entries);
  const { prepared: newestFirst, words } = preparedJournal(entries, order, wordsOfEntry);
  let index: WordIndex | undefined;
  const list: ListContext = {
    entries: [...entries],
    order,
    newestFirst,
    words: () =>
      (index ??= wordIndexOf(
        order.map((_place, at) => words(at)),
        dictionary(),
      )),
    bodyWords: words,
    dictionary,
  };
  listPlaces.set(newestFirst, {
    places: Int32Array.from(order, (_place, at) => at),
    list,
  });
  return list;
}

/**
 * A journal's entries newest created first (entries without a valid creation time last, ties in
 * list order), prepared for the selection. With a chat screen's `context`, what is worked out is
 * kept there for the next message; without one, it is made for this request alone.
 */
export function preparedNewestFirst(
  entries: readonly Entry[],
  context: ChatContext = new ChatContext(),
): PreparedEntries {
  return context.listOf(entries).newestFirst;
}

/** The context entries of a journal's entries, newest created first; `limit` of them at most. */
export function contextEntriesNewestFirst(
  entries: readonly Entry[],
  limit = entries.length,
): ContextEntry[] {
  return newestFirstOrder(entries)
    .slice(0, Math.max(0, limit))
    .map((place) => contextEntryOf(entries[place]!));
}

/** The prepared entries at the given places of `prepared`, still screened by the journal. */
export function journalSubset(
  prepared: PreparedEntries,
  places: readonly number[],
): PreparedEntries {
  const subset = preparedSubset(prepared, places);
  const known = listPlaces.get(prepared);
  if (known) {
    listPlaces.set(subset, {
      places: Int32Array.from(places, (at) => known.places[at]!),
      list: known.list,
    });
  }
  return subset;
}

/**
 * How often each word of a message occurs in the body of every entry prepared from a journal
 * list, from the list's word index: exact, and without reading a body.
 */
export const journalTermCounts: TermScreen = (terms, prepared) => {
  const known = listPlaces.get(prepared);
  if (!known) return undefined;
  const index = known.list.words();
  const dictionary = known.list.dictionary();
  const total = known.list.newestFirst.heads.length;
  const { places } = known;
  const bodyCounts = terms.map((term) => {
    const byPlace = termCounts(index, dictionary, total, term, occurrenceCap);
    return Uint8Array.from(places, (place) => byPlace[place]!);
  });
  return { bodyCounts };
};
