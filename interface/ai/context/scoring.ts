// How well an entry fits a request: query terms in its title, tags and body, and its age.

import type { SelectionReason, SelectionStrategy } from './types';

const dayMs = 86_400_000;

/** 1 for an entry written now, falling with age; 0 without a valid creation time. */
export function recencyWeight(createdTime: number, now: number): number {
  if (Number.isNaN(createdTime)) return 0;
  const ageDays = Math.max(0, (now - createdTime) / dayMs);
  return 1 / (1 + ageDays / 21);
}

/** Non-overlapping occurrences of `term` in `text`, counting at most `cap`. */
export function countOccurrences(text: string, term: string, cap: number): number {
  let found = 0;
  let at = text.indexOf(term);
  while (at >= 0 && found < cap) {
    found += 1;
    at = text.indexOf(term, at + term.length);
  }
  return found;
}

/** The lower-cased texts an entry is scored on. */
export interface ScoredTexts {
  title(): string;
  tags(): string;
  /** Non-overlapping occurrences of the term in the body, counting at most `cap`. */
  countInBody(term: string, cap: number): number;
}

export interface Score {
  score: number;
  reason: SelectionReason;
}

/** Occurrences in the body beyond this many add nothing more. */
export const occurrenceCap = 6;

export function scoreEntry(
  texts: ScoredTexts,
  createdTime: number,
  terms: readonly string[],
  strategy: SelectionStrategy,
  now: number,
  /** Bit i clear: the entry's title, tags and body certainly do not hold term i. */
  mayHold = -1,
): Score {
  if (strategy === 'manual') return { score: 1, reason: 'manual' };
  const recency = recencyWeight(createdTime, now);
  if (strategy === 'newest' || terms.length === 0) return { score: recency, reason: 'recent' };
  const start = 0.18 * recency;
  let score = start;
  for (let index = 0; index < terms.length; index += 1) {
    if (((mayHold >>> index) & 1) === 0) continue;
    const term = terms[index]!;
    if (texts.title().includes(term)) score += 4;
    if (texts.tags().includes(term)) score += 3;
    const found = texts.countInBody(term, occurrenceCap);
    if (found > 0) score += 1 + 0.2 * found;
  }
  return { score, reason: score > start ? 'relevant' : 'recent' };
}

/** Scores within this of each other count as equal; the newer entry then goes first. */
export const scoreTolerance = 0.001;

// An entry without a valid creation time counts as the oldest.
function timeKey(time: number): number {
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/**
 * The places 0..n-1 in order: newest first for `newest`, else by score, the newer entry first
 * when two scores are within the tolerance. Equal places keep their given order.
 */
export function rankOrder(
  scores: ArrayLike<number>,
  times: ArrayLike<number>,
  strategy: SelectionStrategy,
): number[] {
  const order = Array.from({ length: times.length }, (_unused, at) => at);
  const keys = Float64Array.from(times, timeKey);
  if (strategy === 'newest') {
    return order.sort((a, b) => keys[b]! - keys[a]! || a - b);
  }
  return order.sort((a, b) => {
    const byScore = scores[b]! - scores[a]!;
    if (Math.abs(byScore) > scoreTolerance) return byScore;
    return keys[b]! - keys[a]! || a - b;
  });
}
