import { describe, expect, it } from 'vitest';
import { queryTerms } from './query-terms';
import { countOccurrences, rankOrder, recencyWeight, scoreEntry } from './scoring';
import { selectContext } from './selection';
import { estimateTokens } from './tokens';
import type { ContextEntry } from './types';

const now = new Date('2026-03-10T12:00:00.000Z');
const daysAgo = (days: number) => new Date(now.getTime() - days * 86_400_000).toISOString();

let counter = 0;
function contextEntry(fields: Partial<ContextEntry> = {}): ContextEntry {
  counter += 1;
  return {
    id: `e-${counter}`,
    title: `Entry ${counter}`,
    body: 'Some words about the day.',
    createdAt: daysAgo(1),
    journalId: 'everyday',
    tags: [],
    private: false,
    locked: false,
    excludedFromAi: false,
    ...fields,
  };
}

describe('query terms', () => {
  it.each([
    [
      'lower-cases and splits on anything but letters and numbers',
      'Rain, RAIN; walks!',
      ['rain', 'walks'],
    ],
    ['keeps letters of any script', 'Ελπίδα και θάλασσα', ['ελπίδα', 'και', 'θάλασσα']],
    [
      'keeps the vowel signs of Indic scripts',
      'मुझे आज बहुत थकान महसूस हुई',
      ['मुझे', 'बहुत', 'थकान', 'महसूस', 'हुई'],
    ],
    ['composes decomposed accents', 're\u0301sume\u0301 RÉSUMÉ café', ['résumé', 'café']],
    [
      'pairs the characters of Chinese and Japanese',
      '東京タワー',
      ['東京', '京タ', 'タワ', 'ワー'],
    ],
    [
      'pairs Thai by the characters a reader sees',
      'เหนื่อยมาก',
      ['เห', 'หนื่', 'นื่อ', 'อย', 'ยม', 'มา', 'าก'],
    ],
    ['keeps a lone character of an unspaced script', '猫 cat', ['猫', 'cat']],
    ['splits a word where an unspaced script begins', 'Tokyo東京', ['tokyo', '東京']],
    [
      'strips apostrophes and hyphens at the edges only',
      "'quoted' well-being --sleep--",
      ['quoted', 'well-being', 'sleep'],
    ],
    [
      'drops short words and stop words',
      'I feel like maybe the sea was calm',
      ['the', 'sea', 'was', 'calm'],
    ],
    ['keeps the first of a repeated word', 'tide tide TIDE', ['tide']],
  ])('%s', (_name, text, terms) => {
    expect(queryTerms(text)).toEqual(terms);
  });

  it('keeps at most sixteen', () => {
    const words = Array.from({ length: 20 }, (_unused, index) => `word${index}`);
    expect(queryTerms(words.join(' '))).toEqual(words.slice(0, 16));
  });
});

describe('scoring', () => {
  const texts = (title: string, tags: string, body: string) => ({
    title: () => title,
    tags: () => tags,
    countInBody: (term: string, cap: number) => countOccurrences(body, term, cap),
  });
  const today = now.getTime();

  it.each([
    ['title', texts('sea swim', '', ''), 0.18 + 4],
    ['tags', texts('', 'sea', ''), 0.18 + 3],
    ['body once', texts('', '', 'the sea'), 0.18 + 1 + 0.2],
    ['body, occurrences counted up to six', texts('', '', 'sea '.repeat(9)), 0.18 + 1 + 1.2],
    ['non-overlapping occurrences', texts('', '', 'seaseasea seasea'), 0.18 + 1 + 1.0],
    ['everywhere', texts('sea', 'sea', 'sea'), 0.18 + 4 + 3 + 1.2],
  ])('a term in the %s', (_name, entry, expected) => {
    const { score, reason } = scoreEntry(entry, today, ['sea'], 'relevant', today);
    expect(score).toBeCloseTo(expected, 10);
    expect(reason).toBe('relevant');
  });

  it('falls back to recency without a match, without terms, and for newest', () => {
    const entry = texts('nothing', '', 'here');
    const weekOld = today - 21 * 86_400_000;
    expect(scoreEntry(entry, weekOld, ['sea'], 'relevant', today)).toEqual({
      score: 0.18 * 0.5,
      reason: 'recent',
    });
    expect(scoreEntry(entry, weekOld, [], 'relevant', today)).toEqual({
      score: 0.5,
      reason: 'recent',
    });
    expect(scoreEntry(texts('sea', '', ''), weekOld, ['sea'], 'newest', today)).toEqual({
      score: 0.5,
      reason: 'recent',
    });
    expect(scoreEntry(entry, Number.NaN, ['sea'], 'manual', today)).toEqual({
      score: 1,
      reason: 'manual',
    });
  });

  it('weighs recency by age in days, zero without a valid time and one for a future time', () => {
    expect(recencyWeight(today - 42 * 86_400_000, today)).toBeCloseTo(1 / 3, 10);
    expect(recencyWeight(today + 86_400_000, today)).toBe(1);
    expect(recencyWeight(Number.NaN, today)).toBe(0);
  });

  it('orders near-equal scores by creation time, newer first', () => {
    const ids = ['older, a hair higher', 'newer', 'best', 'no time'];
    const scores = [2.0004, 2.0, 3, 2.0];
    const times = [1000, 2000, 0, Number.NaN];
    const named = (order: number[]) => order.map((at) => ids[at]);
    expect(named(rankOrder(scores, times, 'relevant'))).toEqual([
      'best',
      'newer',
      'older, a hair higher',
      'no time',
    ]);
    expect(named(rankOrder(scores, times, 'newest'))).toEqual([
      'newer',
      'older, a hair higher',
      'best',
      'no time',
    ]);
  });
});

describe('selection', () => {
  it('reports each entry the privacy rules keep out once, with the first rule that holds', () => {
    const cases: [Partial<ContextEntry>, string][] = [
      [{ private: true, excludedFromAi: true }, 'excluded'],
      [{ private: true, locked: true }, 'private'],
      [{ locked: true }, 'locked'],
      [{ locked: true, body: '   ' }, 'locked'],
      [{ body: ' \n ' }, 'empty'],
    ];
    const entries = cases.map(([fields]) => contextEntry({ ...fields, title: '  ' }));
    const { excludedContext, contextBudget } = selectContext(entries, [], {}, { now });
    expect(excludedContext).toEqual(
      entries.map((entry, index) => ({
        entryId: entry.id,
        title: 'Untitled entry',
        reason: cases[index]![1],
      })),
    );
    expect(contextBudget).toMatchObject({ excludedCount: 5, eligibleCount: 0, includedCount: 0 });
  });

  it('lets the policy admit private or locked entries, but never ones excluded from AI', () => {
    const entries = [
      contextEntry({ private: true }),
      contextEntry({ locked: true }),
      contextEntry({ private: true, excludedFromAi: true }),
    ];
    const { context, excludedContext } = selectContext(
      entries,
      [],
      { includePrivate: true, includeLocked: true },
      { now },
    );
    expect(context.map((item) => item.entryId)).toEqual([entries[0]!.id, entries[1]!.id]);
    expect(excludedContext.map((item) => item.reason)).toEqual(['excluded']);
  });

  it('drops entries created before the time window, and keeps those without a valid time', () => {
    const entries = [
      contextEntry({ createdAt: daysAgo(1.9) }),
      contextEntry({ createdAt: daysAgo(2.1) }),
      contextEntry({ createdAt: 'not a time' }),
    ];
    const { context, contextBudget } = selectContext(entries, [], { timeWindowDays: 2 }, { now });
    expect(context.map((item) => item.entryId)).toEqual([entries[0]!.id, entries[2]!.id]);
    expect(contextBudget).toMatchObject({
      skippedForTimeWindowCount: 1,
      eligibleCount: 2,
      timeWindowDays: 2,
    });
  });

  it('walks the ordered entries: entry limit, relevance floor, character budget', () => {
    const long = 'word '.repeat(200).trim(); // 999 characters
    const entries = [
      contextEntry({ title: 'tide one', body: long, createdAt: daysAgo(1) }),
      contextEntry({ title: 'tide two', body: long, createdAt: daysAgo(2) }),
      contextEntry({ title: 'tide three', body: long, createdAt: daysAgo(3) }),
      contextEntry({ title: 'quiet', body: 'nothing to see', createdAt: daysAgo(0) }),
    ];
    const { context, contextBudget } = selectContext(
      entries,
      ['tide'],
      { maxEntries: 3, maxCharactersPerEntry: 600, maxTotalCharacters: 999, minRelevanceScore: 1 },
      { now, prompt: 'x'.repeat(10) },
    );
    expect(context.map((item) => item.entryId)).toEqual([entries[0]!.id, entries[1]!.id]);
    // The first takes 600 characters at most (cut back to a space, plus "..."), the second what
    // is left of the 999.
    expect(context[0]!.text).toBe(`${long.slice(0, 599)}...`);
    expect(context[1]!.text).toBe(`${long.slice(0, 394)}...`);
    expect(context.every((item) => item.truncated && item.selectionReason === 'relevant')).toBe(
      true,
    );
    expect(context[0]).toMatchObject({
      title: 'tide one',
      characterCount: 602,
      originalCharacterCount: 999,
      estimatedTokens: 151,
      score: 4.17,
    });
    expect(contextBudget).toEqual({
      strategy: 'relevant',
      maxEntries: 3,
      maxCharacters: 999,
      usedCharacters: 602 + 397,
      estimatedTokens: estimateTokens(602 + 397 + 10),
      candidateCount: 4,
      eligibleCount: 4,
      includedCount: 2,
      excludedCount: 0,
      // The third tide entry finds the budget spent; the quiet one scores below the floor.
      skippedForBudgetCount: 1,
      skippedForRelevanceCount: 1,
      skippedForTimeWindowCount: 0,
      truncatedCount: 2,
    });
  });

  it('counts an entry skipped for budget when no characters are left', () => {
    const entries = [
      contextEntry({ body: 'a'.repeat(100), createdAt: daysAgo(1) }),
      contextEntry({ body: 'b'.repeat(100), createdAt: daysAgo(2) }),
    ];
    const { context, contextBudget } = selectContext(
      entries,
      [],
      { maxTotalCharacters: 100, strategy: 'newest' },
      { now },
    );
    expect(context).toHaveLength(1);
    expect(contextBudget.skippedForBudgetCount).toBe(1);
  });
});
