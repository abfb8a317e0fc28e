// Over generated journals: nothing of a private, locked or AI-excluded entry ever reaches an
// approved request text, a preview's count of included entries, or the journal-for-AI file; and
// the selection's figures always add up.

import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import type { Entry, Journal } from '../../journal';
import { approvedRequestText } from './approved-text';
import { buildChatDraft } from './chat-draft';
import { buildDraft } from './draft';
import {
  contextEntriesNewestFirst,
  journalTermCounts,
  preparedNewestFirst,
} from './journal-context';
import { prepareEntries } from './prepared';
import { isWithheldFromAi } from './selection';
import { journalForAiFile, type JournalFileScope } from './journal-file';
import { contextPreview } from './preview';
import { chatScopes as chatScopeIds } from '../prefs';
import type { AiRequestDraft, ContextBudget, ContextEntry } from './types';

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
  moodIds: fc.subarray(['calm', 'tide']),
  // How the words are set apart, and whether they shout.
  separator: fc.constantFrom(' ', '  ', '\n', '\t', ' &nbsp; ', '<br>'),
  upper: fc.boolean(),
  title: fc.constantFrom('', '  ', 'Tide  Pool ', '\tQuiet'),
  empty: fc.nat(9).map((roll) => roll === 0),
});

type EntrySketch = typeof entrySketch extends fc.Arbitrary<infer T> ? T : never;

function journalOf(sketches: readonly EntrySketch[]): Entry[] {
  return sketches.map((sketch, index): Entry => {
    const [mark, alt] = marks(index);
    const separator = sketch.html ? sketch.separator : sketch.separator.replace(/&nbsp;|<br>/, '');
    const said = sketch.upper ? sketch.words.map((word) => word.toUpperCase()) : sketch.words;
    const text = [mark, ...said, 'x'.repeat(sketch.length), mark].join(separator);
    const time = new Date(now.getTime() - sketch.ageDays * dayMs).toISOString();
    const picture = sketch.picture
      ? `<img alt="${sketch.words.length % 2 ? alt : ''}" src="a.png">`
      : '';
    let body = sketch.html ? `<p>${text}</p>${picture}` : text;
    if (sketch.empty) body = sketch.html ? '<p> </p>' : ' \n ';
    return {
      id: `e-${index}`,
      date: sketch.validTime ? time : 'not a date',
      title: `${mark} ${sketch.title}${sketch.words[0] ?? ''}`,
      body,
      moodIds: sketch.moodIds,
      topicIds: sketch.topicIds,
      journalId: 'everyday',
      createdAt: sketch.validTime ? time : '',
      updatedAt: time,
      private: sketch.private,
      locked: sketch.locked,
      excludedFromAi: sketch.excludedFromAi,
    };
  });
}

const journalArbitrary = fc.array(entrySketch, { maxLength: 40 }).map(journalOf);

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

  it('read and count in bodies through the journal search texts exactly as in the rendered text', () => {
    fc.assert(
      fc.property(
        journalArbitrary,
        fc.uniqueArray(fc.constantFrom(...words, ...pictureWords, 'calm', 'rest', 'mark1x', 'x'), {
          minLength: 1,
          maxLength: 6,
        }),
        (entries, terms) => {
          const prepared = preparedNewestFirst(entries);
          const rendered = prepareEntries(contextEntriesNewestFirst(entries));
          const counted = journalTermCounts(terms, prepared)!;
          prepared.heads.forEach((head, at) => {
            const { body: _body, ...renderedHead } = rendered.heads[at] as ContextEntry;
            expect(head).toEqual(renderedHead);
            expect(prepared.hasText(at)).toBe(rendered.hasText(at));
            expect(prepared.text(at)).toBe(rendered.text(at));
            terms.forEach((term, index) => {
              const expected = rendered.countInBody(at, term, 6);
              expect([head.id, term, prepared.countInBody(at, term, 6)]).toEqual([
                head.id,
                term,
                expected,
              ]);
              // The word index counts the same without reading the body; it never reads the
              // bodies the privacy rules keep out.
              expect([head.id, term, counted.bodyCounts[index]![at]]).toEqual([
                head.id,
                term,
                isWithheldFromAi(head) ? 0 : expected,
              ]);
            });
          });
        },
      ),
      { numRuns: 150 },
    );
  });

  it('choose the same context through the word index as by reading every body', () => {
    fc.assert(
      fc.property(
        fc.array(entrySketch, { minLength: 300, maxLength: 330 }),
        fc.uniqueArray(fc.constantFrom(...words, ...pictureWords, 'calm', 'rest'), {
          minLength: 1,
          maxLength: 6,
        }),
        (sketches, terms) => {
          // Mostly entries the privacy rules let through, so that enough are eligible for the
          // word index to be used.
          const entries = journalOf(
            sketches.map((sketch, index) =>
              index % 8 === 0
                ? sketch
                : { ...sketch, private: false, locked: false, excludedFromAi: false },
            ),
          );
          const message = terms.join(' ');
          const indexed = buildChatDraft({
            message,
            entries,
            providerKind: 'local',
            providerLabel: 'Local',
            scope: 'relevant',
            now,
          });
          const read = buildDraft({
            permission: { featureId: 'chat', mode: 'localOnly' },
            prompt: indexed.prompt,
            queryText: message,
            entries: contextEntriesNewestFirst(entries),
            providerLabel: 'Local',
            policy: {
              maxEntries: 10,
              maxCharactersPerEntry: 900,
              maxTotalCharacters: 7000,
              timeWindowDays: indexed.contextBudget.timeWindowDays,
            },
            now,
          });
          expect(indexed.context).toEqual(read.context);
          expect(indexed.contextBudget).toEqual(read.contextBudget);
        },
      ),
      { numRuns: 15 },
    );
  });
});
