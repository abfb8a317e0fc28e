// Search text: what the journal browser's search field matches against, and the excerpt that
// shows where it matched.

import { excerptOf } from './body-text';
import { entryMemo, memoPlain, memoSearch, searchColumns, type ListIndex } from './entry-memo';
import type { Entry } from './records';
import { mayContain, normaliseSearchText, trigramMask, trigramWords } from './search-text';

export { normaliseSearchText } from './search-text';

type SearchFields = Pick<Entry, 'title' | 'body' | 'moodIds' | 'topicIds' | 'journalId'>;

/** The body's plain text (images labelled "[Image]"), remembered per entry. */
export function entryPlainText(entry: Pick<Entry, 'body'>): string {
  return memoPlain(entryMemo(entry), entry);
}

/**
 * What a search matches in an entry: its title, its body's plain text, its mood ids, topic ids
 * and journal id, normalised. Journal names and mood labels are not part of it.
 */
export function entrySearchText(entry: SearchFields): string {
  return memoSearch(entryMemo(entry), entry).search;
}

// Search texts remembered per list, with what they found. Typing narrows: a text that holds an
// earlier one can only be in the entries that held that one, so each keystroke scans what the
// last one found; erasing goes back to texts already found. A text that still finds every entry
// the text it narrows found shares that text's array.
const rememberedSearches = 24;

let scratch = new Int32Array(0);

/** The store indexes (ascending) of the entries whose search text holds `normalisedText`. */
export function searchMatches(index: ListIndex, normalisedText: string): Int32Array {
  const { matches } = index;
  const known = matches.get(normalisedText);
  if (known) {
    matches.delete(normalisedText);
    matches.set(normalisedText, known);
    return known;
  }
  let candidates: Int32Array | undefined;
  for (const [text, found] of matches) {
    if (normalisedText.includes(text) && (!candidates || found.length < candidates.length)) {
      candidates = found;
    }
  }
  const { texts, trigrams } = searchColumns(index);
  const mask = trigramMask(normalisedText);
  // Every keystroke runs this over the whole journal: no closures, and the answer is gathered in
  // one buffer kept from key to key, so only what is kept is allocated.
  const count = candidates ? candidates.length : texts.length;
  if (scratch.length < count) scratch = new Int32Array(count);
  const found = scratch;
  let kept = 0;
  for (let next = 0; next < count; next += 1) {
    const at = candidates ? candidates[next]! : next;
    if (mayContain(trigrams, at * trigramWords, mask) && texts[at]!.includes(normalisedText)) {
      found[kept] = at;
      kept += 1;
    }
  }
  // Every candidate still matching is the common case while typing over a long journal (the
  // first letters are everywhere): the earlier answer itself is the answer, so a query can tell
  // at a glance that nothing changed.
  const result = candidates && kept === candidates.length ? candidates : found.slice(0, kept);
  matches.set(normalisedText, result);
  if (matches.size > rememberedSearches) matches.delete(matches.keys().next().value!);
  return result;
}

interface FoldedText {
  folded: string;
  /** For each unit of `folded`, where its source starts and ends in the original text. */
  starts: number[];
  ends: number[];
}

// The same folding as normaliseSearchText, remembering where each folded character came from,
// so that a match found in the folded text can be cut from the original.
function foldWithPositions(text: string): FoldedText {
  const lower = text.toLocaleLowerCase();
  const units: string[] = [];
  const starts: number[] = [];
  const ends: number[] = [];
  const push = (unit: string, start: number, end: number) => {
    units.push(unit);
    starts.push(start);
    ends.push(end);
  };
  const sameLength = lower.length === text.length;
  let index = 0;
  while (index < text.length) {
    const codePoint = text.codePointAt(index)!;
    const width = codePoint > 0xffff ? 2 : 1;
    const char = text.slice(index, index + width);
    if (/\s/.test(char)) {
      if (units.length > 0 && units[units.length - 1] !== ' ') push(' ', index, index + width);
    } else {
      const folded = sameLength ? lower.slice(index, index + width) : char.toLocaleLowerCase();
      for (const unit of folded) push(unit, index, index + width);
    }
    index += width;
  }
  while (units.length > 0 && units[units.length - 1] === ' ') {
    units.pop();
    starts.pop();
    ends.pop();
  }
  return { folded: units.join(''), starts, ends };
}

let lastQuery = '';
let lastPattern = /$^/;

// A search text in the folded text is, in the lower-cased text, the same characters with every
// space standing for a run of white space. Where lower-casing keeps every position, a pattern
// finds it without folding the text one character at a time (each list row does this on every
// keystroke).
function patternOf(query: string): RegExp {
  if (query !== lastQuery) {
    const escaped = query.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replaceAll(' ', '\\s+');
    lastPattern = new RegExp(escaped);
    lastQuery = query;
  }
  return lastPattern;
}

/** Where the first match of a normalised search text starts and ends in `plain`. */
function findFolded(plain: string, query: string): [number, number] | undefined {
  const lower = plain.toLocaleLowerCase();
  if (lower.length === plain.length) {
    const found = patternOf(query).exec(lower);
    if (!found) return undefined;
    let end = found.index + found[0].length;
    // A match that ends inside a pair of surrogates takes the whole character.
    const last = plain.charCodeAt(end - 1);
    if (last >= 0xd800 && last <= 0xdbff && end < plain.length) end += 1;
    return [found.index, end];
  }
  const { folded, starts, ends } = foldWithPositions(plain);
  const at = folded.indexOf(query);
  if (at < 0) return undefined;
  return [starts[at]!, ends[at + query.length - 1]!];
}

/**
 * The body's plain text around the first match of the search text, with "..." where it was
 * cut; without a search text or a match in the body, the body's first 160 characters.
 */
export function searchExcerpt(entry: Pick<Entry, 'body'>, text: string, radius = 80): string {
  const plain = entryPlainText(entry);
  const query = normaliseSearchText(text);
  if (!query) return excerptOf(plain, 160);
  const match = findFolded(plain, query);
  if (!match) return excerptOf(plain, 160);
  const [matchStart, matchEnd] = match;
  const cutStart = Math.max(0, matchStart - radius);
  const cutEnd = Math.min(plain.length, matchEnd + radius);
  const cut = plain.slice(cutStart, cutEnd).trim();
  return `${cutStart > 0 ? '...' : ''}${cut}${cutEnd < plain.length ? '...' : ''}`;
}
