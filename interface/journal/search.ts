// Search text: what the journal browser's search field matches against, and the excerpt that
// shows where it matched.

import { excerptOf, plainTextFromBody } from './body-text';
import type { Entry } from './records';

/** Locale-aware lower case, every run of white space as one space, trimmed. */
export function normaliseSearchText(text: string): string {
  return text.toLocaleLowerCase().replace(/\s+/g, ' ').trim();
}

// Converting a body is by far the costliest step of a search, and a search runs on every
// keystroke, so the results are kept per entry object and checked against the values they were
// made from: an entry changed in place is converted again.
interface PlainMemo {
  body: string;
  plain: string;
}

interface SearchMemo {
  title: string;
  body: string;
  journalId: string;
  moodIds: readonly string[];
  topicIds: readonly string[];
  text: string;
}

const plainMemos = new WeakMap<object, PlainMemo>();
const searchMemos = new WeakMap<object, SearchMemo>();

/** The body's plain text (images labelled "[Image]"), remembered per entry. */
export function entryPlainText(entry: Pick<Entry, 'body'>): string {
  const memo = plainMemos.get(entry);
  if (memo && memo.body === entry.body) return memo.plain;
  const plain = plainTextFromBody(entry.body);
  plainMemos.set(entry, { body: entry.body, plain });
  return plain;
}

function sameIds(kept: readonly string[], current: readonly string[]): boolean {
  if (kept.length !== current.length) return false;
  for (let index = 0; index < kept.length; index += 1) {
    if (kept[index] !== current[index]) return false;
  }
  return true;
}

/**
 * What a search matches in an entry: its title, its body's plain text, its mood ids, topic ids
 * and journal id, normalised. Journal names and mood labels are not part of it.
 */
export function entrySearchText(
  entry: Pick<Entry, 'title' | 'body' | 'moodIds' | 'topicIds' | 'journalId'>,
): string {
  const memo = searchMemos.get(entry);
  if (
    memo &&
    memo.title === entry.title &&
    memo.body === entry.body &&
    memo.journalId === entry.journalId &&
    sameIds(memo.moodIds, entry.moodIds) &&
    sameIds(memo.topicIds, entry.topicIds)
  ) {
    return memo.text;
  }
  const text = normaliseSearchText(
    [entry.title, entryPlainText(entry), ...entry.moodIds, ...entry.topicIds, entry.journalId].join(
      ' ',
    ),
  );
  searchMemos.set(entry, {
    title: entry.title,
    body: entry.body,
    journalId: entry.journalId,
    moodIds: [...entry.moodIds],
    topicIds: [...entry.topicIds],
    text,
  });
  return text;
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

/**
 * The body's plain text around the first match of the search text, with "..." where it was
 * cut; without a search text or a match in the body, the body's first 160 characters.
 */
export function searchExcerpt(entry: Pick<Entry, 'body'>, text: string, radius = 80): string {
  const plain = entryPlainText(entry);
  const query = normaliseSearchText(text);
  if (!query) return excerptOf(plain, 160);
  const { folded, starts, ends } = foldWithPositions(plain);
  const at = folded.indexOf(query);
  if (at < 0) return excerptOf(plain, 160);
  const matchStart = starts[at]!;
  const matchEnd = ends[at + query.length - 1]!;
  const cutStart = Math.max(0, matchStart - radius);
  const cutEnd = Math.min(plain.length, matchEnd + radius);
  const cut = plain.slice(cutStart, cutEnd).trim();
  return `${cutStart > 0 ? '...' : ''}${cut}${cutEnd < plain.length ? '...' : ''}`;
}
