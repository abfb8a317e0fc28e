import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { fullRanking, lazyRanking, type Ranking, type RankingInput } from './ranking';
import { countOccurrences } from './scoring';

const now = Date.UTC(2026, 2, 10);
const vocabulary = ['tide', 'sea', 'harbour', 'rain', 'work', 'tidesea'];

function drain(ranking: Ranking): [number, number][] {
  const order: [number, number][] = [];
  for (let place = ranking.next(); place !== undefined; place = ranking.next()) {
    order.push([place, ranking.score(place)]);
  }
  return order;
}

const entryArbitrary = fc.record({
  title: fc.array(fc.constantFrom(...vocabulary), { maxLength: 2 }),
  tags: fc.array(fc.constantFrom('rest', 'work', 'sea'), { maxLength: 2 }),
  body: fc.array(fc.constantFrom(...vocabulary, 'and', 'the'), { maxLength: 20 }),
  ageDays: fc.oneof(fc.nat(400), fc.constant(Number.NaN)),
});

describe('ranking', () => {
  it('offers the same order whether it scores every entry or only the head', () => {
    fc.assert(
      fc.property(
        fc.array(entryArbitrary, { maxLength: 60 }),
        fc.uniqueArray(fc.constantFrom(...vocabulary), { minLength: 1, maxLength: 4 }),
        fc.boolean(),
        (sketches, terms, screened) => {
          const texts = sketches.map((sketch) => ({
            title: () => sketch.title.join(' '),
            tags: () => sketch.tags.join(' '),
            body: () => sketch.body.join(' '),
          }));
          // A sound screen: the bit of every term an entry holds is set, some others too.
          const masks = Uint32Array.from(texts, (text, place) =>
            terms.reduce(
              (mask, term, index) =>
                [text.title(), text.tags(), text.body()].some((part) => part.includes(term)) ||
                place % 3 === 0
                  ? mask | (1 << index)
                  : mask,
              0,
            ),
          );
          const input: RankingInput = {
            count: sketches.length,
            times: Float64Array.from(sketches, (sketch) => now - sketch.ageDays * 86_400_000),
            title: (place) => texts[place]!.title(),
            tags: (place) => texts[place]!.tags(),
            countInBody: (place, term, cap) => countOccurrences(texts[place]!.body(), term, cap),
            terms,
            strategy: 'relevant',
            now,
            ...(screened ? { masks } : {}),
          };
          expect(drain(lazyRanking(input))).toEqual(drain(fullRanking(input)));
        },
      ),
      { numRuns: 300 },
    );
  });

  it('reads the bodies of the head only', () => {
    const count = 2000;
    let bodiesRead = 0;
    const input: RankingInput = {
      count,
      times: Float64Array.from({ length: count }, (_unused, place) => now - place * 86_400_000),
      title: (place) => (place % 100 === 50 ? 'tide' : ''),
      tags: () => '',
      countInBody: (place, term, cap) => {
        bodiesRead += 1;
        return countOccurrences(place % 2 === 0 ? 'tide tide' : 'sea', term, cap);
      },
      terms: ['tide'],
      strategy: 'relevant',
      now,
    };
    const ranking = lazyRanking(input);
    const head = Array.from({ length: 3 }, () => ranking.next()!);
    // The newest of the twenty entries with the term in their title; their bounds are all
    // above what any other entry can score, so only their bodies are read.
    expect(head).toEqual([50, 150, 250]);
    expect(bodiesRead).toBe(20);
  });
});
