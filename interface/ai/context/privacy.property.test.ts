// Over generated journals: nothing of a private, locked or AI-excluded entry ever reaches an
// approved request text, a preview's count of included entries, or the journal-for-AI file; and
// the selection's figures always add up.

import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import type { Entry, Journal } from '../../journal';
import { approvedRequestText } from './approved-text';
import { buildChatDraft } from './chat-draft';
import { inferTimeWindow } from './chat-scopes';
import { buildDraft } from './draft';
import { contextEntriesNewestFirst } from './journal-context';
import { journalForAiFile, type JournalFileScope } from './journal-file';
import { contextPreview } from './preview';
import { chatScopes as chatScopeIds } from '../prefs';
import type { AiRequestDraft, ContextBudget } from './types';

const now = new Date(2026, 2, 10, 12, 0);
const dayMs = 86_400_000;
const journals: Journal[] = [
  {
    id: 'everyday',
    name: 'Everyday',
    color: 'red',
    isDefault: true,
    autoRule: { kind: 'manual' },
    createdAt: now.toISOString(),
  },
];
const words = ['tide', 'harbour', 'quiet', 'work', 'yesterday', 'week', 'month', 'today', 'sea'];
// Words of the picture marker a request uses, which the journal's own plain text does not have.
const pictureWords = ['image', 'included', 'readable'];

// Every entry carries words only it has: `mark<n>x` in its title and body, and a picture whose
// alternative text is `alt<n>x`. `mark1x` is no part of `mark11x`, so finding one is no accident.
const marks = (index: number) => [`mark${index}x`, `alt${index}x`];

const entrySketch = fc.record({
  private: fc.boolean(),
  locked: fc.boolean(),
  excludedFromAi: fc.boolean(),
  ageDays: fc.double({ min: -1, max: 60, noNaN: true }),
  validTime: fc.nat(19).map((roll) => roll !== 0),
  words: fc.array(fc.constantFrom(...words), { maxLength: 30 }),
  html: fc.boolean(),
  picture: fc.boolean(),
  length: fc.nat(1500),
  topicIds: fc.subarray(['rest', 'work', 'sea']),
});

const journalArbitrary = fc.array(entrySketch, { maxLength: 40 }).map((sketches) =>
  sketches.map((sketch, index): Entry => {
    const [mark, alt] = marks(index);
    const text = [mark, ...sketch.words, 'x'.repeat(sketch.length), mark].join(' ');
    const time = new Date(now.getTime() - sketch.ageDays * dayMs).toISOString();
    const body = sketch.html
      ? `<p>${text}</p>${sketch.picture ? `<img alt="${sketch.words.length % 2 ? alt : ''}" src="a.png">` : ''}`
      : text;
    return {
      id: `e-${index}`,
      date: sketch.validTime ? time : 'not a date',
      title: `${mark} ${sketch.words[0] ?? ''}`,
      body,
      moodIds: [],
      topicIds: sketch.topicIds,
      journalId: 'everyday',
      createdAt: sketch.validTime ? time : '',
      updatedAt: time,
      private: sketch.private,
      locked: sketch.locked,
      excludedFromAi: sketch.excludedFromAi,
    };
  }),
);

const withheld = (entry: Entry) => entry.private || entry.locked || entry.excludedFromAi;

function leaks(entries: Entry[], text: string): string[] {
  return entries.flatMap((entry, index) =>
    withheld(entry) ? marks(index).filter((mark) => text.includes(mark)) : [],
  );
}

function expectFiguresAddUp(draft: AiRequestDraft): void {
  const budget: ContextBudget = draft.contextBudget;
  expect(budget.candidateCount).toBe(
    budget.excludedCount + budget.skippedForTimeWindowCount + budget.eligibleCount,
  );
  expect(budget.eligibleCount).toBe(
    budget.includedCount + budget.skippedForBudgetCount + budget.skippedForRelevanceCount,
  );
  expect(budget.includedCount).toBe(draft.context.length);
  expect(budget.excludedCount).toBe(draft.excludedContext.length);
  expect(budget.usedCharacters).toBe(
    draft.context.reduce((sum, item) => sum + item.characterCount, 0),
  );
  expect(budget.truncatedCount).toBe(draft.context.filter((item) => item.truncated).length);
  expect(budget.estimatedTokens).toBe(
    Math.max(1, Math.ceil((budget.usedCharacters + draft.prompt.length) / 4)),
  );
  expect(budget.includedCount).toBeLessThanOrEqual(budget.maxEntries);
  for (const item of draft.context) {
    expect(item.characterCount).toBe(item.text.length);
    expect(item.truncated).toBe(
      item.text.length < item.originalCharacterCount || item.text.includes('...'),
    );
  }
}

describe('privacy rules over generated journals', () => {
  it('keep withheld entries out of every chat request, and the figures add up', () => {
    fc.assert(
      fc.property(
        journalArbitrary,
        fc.constantFrom(...chatScopeIds),
        fc.array(
          fc.oneof(
            fc.constantFrom(...words),
            fc.nat(40).map((n) => marks(n)[0]!),
          ),
          {
            maxLength: 8,
          },
        ),
        fc.constantFrom('local', 'cloud') as fc.Arbitrary<'local' | 'cloud'>,
        (entries, scope, messageWords, providerKind) => {
          const draft = buildChatDraft({
            message: messageWords.join(' '),
            entries,
            providerKind,
            providerLabel: 'Provider',
            scope,
            dateRange: { from: '2026-02-01', to: '2026-03-10' },
            now,
          });
          const text = approvedRequestText(draft);
          // The message itself may name a mark; the context below the prompt must not.
          const context = text.slice(text.indexOf('\n\nContext selection:\n'));
          expect(leaks(entries, context)).toEqual([]);
          const withheldIds = new Set(entries.filter(withheld).map((entry) => entry.id));
          expect(draft.context.filter((item) => withheldIds.has(item.entryId))).toEqual([]);
          expectFiguresAddUp(draft);
        },
      ),
      { numRuns: 150 },
    );
  });

  it('keep withheld entries out of the preview and the journal-for-AI file', () => {
    fc.assert(
      fc.property(
        journalArbitrary,
        fc.constantFrom(...chatScopeIds),
        fc.constantFrom<JournalFileScope>('recent30', 'past7', 'dateRange', 'all'),
        (entries, scope, fileScope) => {
          const preview = contextPreview({ entries, journals, scope, now });
          const shown = new Set(preview.entries.map((item) => item.id));
          expect(entries.filter((entry) => withheld(entry) && shown.has(entry.id))).toEqual([]);
          expect(preview.entryCount).toBeLessThanOrEqual(
            entries.filter((e) => !withheld(e)).length,
          );
          expect(preview.excludedCount).toBe(entries.filter(withheld).length);

          const file = journalForAiFile(
            { scope: fileScope, dateFrom: '2026-02-20', maxCharacters: 5000 },
            { lists: { journals, entries }, now },
          );
          expect(leaks(entries, file.text)).toEqual([]);
          expect(file.excludedCount).toBe(entries.filter(withheld).length);
          expect(file.includedCount + file.skippedForBudgetCount).toBeLessThanOrEqual(
            file.eligibleCount,
          );
        },
      ),
      { numRuns: 150 },
    );
  });

  it('choose the same context with or without the journal search index screening entries', () => {
    fc.assert(
      fc.property(
        journalArbitrary,
        fc.array(fc.constantFrom(...words, ...pictureWords), { minLength: 1, maxLength: 6 }),
        (entries, messageWords) => {
          const message = messageWords.join(' ');
          const screened = buildChatDraft({
            message,
            entries,
            providerKind: 'local',
            providerLabel: 'Local',
            scope: 'relevant',
            now,
          });
          const plain = buildDraft({
            permission: { featureId: 'chat', mode: 'localOnly' },
            prompt: screened.prompt,
            queryText: message,
            entries: contextEntriesNewestFirst(entries),
            providerLabel: 'Local',
            policy: {
              maxEntries: 10,
              maxCharactersPerEntry: 900,
              maxTotalCharacters: 7000,
              timeWindowDays: inferTimeWindow(message),
            },
            now,
          });
          expect(screened.context).toEqual(plain.context);
          expect(screened.contextBudget).toEqual(plain.contextBudget);
        },
      ),
      { numRuns: 150 },
    );
  });
});
