// The order in which the selection offers eligible entries. Most requests take ten entries or
// fewer out of thousands, so for relevance with query terms only the head of the order is
// worked out: every entry gets a cheap upper bound of its score, and exact scores (which read
// the body) are worked out from the highest bound down, only until the next entry to offer is
// certain.

import { rankOrder, recencyWeight, scoreEntry, scoreTolerance, type ScoredTexts } from './scoring';

function textsAt(input: RankingInput, place: number): ScoredTexts {
  return {
    title: () => input.title(place),
    tags: () => input.tags(place),
    countInBody: (term, cap) => input.countInBody(place, term, cap),
  };
}
import type { SelectionReason, SelectionStrategy } from './types';

export interface Ranking {
  /** The next eligible place in order, or undefined when all were offered. */
  next(): number | undefined;
  /** The exact score of an offered place. */
  score(place: number): number;
  reason(place: number): SelectionReason;
}

export interface RankingInput {
  count: number;
  /** Creation times of the eligible entries, NaN where not valid. */
  times: Float64Array;
  /** Lower-cased title and tags (joined by spaces) of a place; read only with terms. */
  title(place: number): string;
  tags(place: number): string;
  /** Occurrences of a term in the body of a place, at most `cap`. */
  countInBody(place: number, term: string, cap: number): number;
  terms: readonly string[];
  strategy: SelectionStrategy;
  now: number;
  /** Per place, bit i clear when the entry certainly does not hold term i. */
  masks?: Uint32Array;
}

/** Every entry scored, then sorted: for strategies without terms, and small selections. */
export function fullRanking(input: RankingInput): Ranking {
  const { count, times, terms, strategy, now, masks } = input;
  const scores = new Float64Array(count);
  const reasons = new Array<SelectionReason>(count);
  for (let place = 0; place < count; place += 1) {
    const mask = masks ? masks[place]! : -1;
    const scored = scoreEntry(textsAt(input, place), times[place]!, terms, strategy, now, mask);
    scores[place] = scored.score;
    reasons[place] = scored.reason;
  }
  const order = rankOrder(scores, times, strategy);
  let offered = 0;
  return {
    next: () => order[offered++],
    score: (place) => scores[place]!,
    reason: (place) => reasons[place]!,
  };
}

// The most one term can add through the body: 1, and 0.2 for each of at most six occurrences.
const bodyMost = 1 + 0.2 * 6;
// Sums of the same parts in another order can differ in the last bits.
const boundSlack = 1e-9;

function timeKey(time: number): number {
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/** Scores worked out only for the head of the order; relevance with terms only. */
export function lazyRanking(input: RankingInput): Ranking {
  const { count, times, terms, strategy, now, masks } = input;
  const scores = new Float64Array(count).fill(Number.NaN);
  const reasons = new Array<SelectionReason>(count);
  const bounds = new Float64Array(count);
  for (let place = 0; place < count; place += 1) {
    const mask = masks ? masks[place]! : -1;
    let bound = 0.18 * recencyWeight(times[place]!, now);
    if (mask !== 0) {
      const title = input.title(place);
      const tags = input.tags(place);
      for (let index = 0; index < terms.length; index += 1) {
        if (((mask >>> index) & 1) === 0) continue;
        const term = terms[index]!;
        if (title.includes(term)) bound += 4;
        if (tags.includes(term)) bound += 3;
        bound += bodyMost;
      }
    }
    bounds[place] = bound + boundSlack;
  }

  // A max-heap of the places not yet scored, by bound.
  const heap = Int32Array.from({ length: count }, (_unused, place) => place);
  let heapSize = count;
  const higher = (a: number, b: number) => bounds[heap[a]!]! > bounds[heap[b]!]!;
  const swap = (a: number, b: number) => {
    const kept = heap[a]!;
    heap[a] = heap[b]!;
    heap[b] = kept;
  };
  const siftDown = (from: number) => {
    let at = from;
    for (;;) {
      const left = at * 2 + 1;
      const right = left + 1;
      let top = at;
      if (left < heapSize && higher(left, top)) top = left;
      if (right < heapSize && higher(right, top)) top = right;
      if (top === at) return;
      swap(at, top);
      at = top;
    }
  };
  for (let at = (heapSize >> 1) - 1; at >= 0; at -= 1) siftDown(at);
  const popHighest = () => {
    const place = heap[0]!;
    heapSize -= 1;
    heap[0] = heap[heapSize]!;
    siftDown(0);
    return place;
  };

  // Scored places not yet offered.
  const scored: number[] = [];
  const scoreOf = (place: number) => {
    const mask = masks ? masks[place]! : -1;
    const result = scoreEntry(textsAt(input, place), times[place]!, terms, strategy, now, mask);
    scores[place] = result.score;
    reasons[place] = result.reason;
  };

  // The highest score among them.
  let highest = Number.NEGATIVE_INFINITY;

  // The scored place that goes first: of those within the tolerance of the highest score, the
  // newest (the earlier place on equal times).
  const bestScored = (): number => {
    let best = -1;
    for (const place of scored) {
      if (highest - scores[place]! > scoreTolerance) continue;
      const time = timeKey(times[place]!);
      if (
        best < 0 ||
        time > timeKey(times[best]!) ||
        (time === timeKey(times[best]!) && place < best)
      ) {
        best = place;
      }
    }
    return best;
  };

  return {
    next() {
      for (;;) {
        const nextBound = heapSize > 0 ? bounds[heap[0]!]! : Number.NEGATIVE_INFINITY;
        // Every place not yet scored scores at most its bound: when the best scored place is
        // ahead of the highest bound by more than the tolerance, nothing unscored goes before it.
        if (scored.length > 0 && highest - nextBound > scoreTolerance) {
          const best = bestScored();
          if (scores[best]! - nextBound > scoreTolerance) {
            scored.splice(scored.indexOf(best), 1);
            highest = Number.NEGATIVE_INFINITY;
            for (const place of scored) highest = Math.max(highest, scores[place]!);
            return best;
          }
        }
        if (heapSize === 0) return undefined;
        const place = popHighest();
        scoreOf(place);
        scored.push(place);
        highest = Math.max(highest, scores[place]!);
      }
    },
    score: (place) => scores[place]!,
    reason: (place) => reasons[place]!,
  };
}
