import { describe, expect, it } from 'vitest';
import { markdownOutcome, moreItemsLine } from './data-texts';

describe('the Markdown outcome', () => {
  const file = {
    fileName: 'quenby-journal-for-ai-2026-03-09.md',
    shortenedCount: 0,
    skippedForBudgetCount: 0,
  };
  it.each([
    [
      { includedCount: 1, excludedCount: 0 },
      '1 entry included',
      '0 private, locked, or AI-excluded entries were left out',
      'Nothing was sent by Quenby.',
    ],
    [
      { includedCount: 3, excludedCount: 1, shortenedCount: 1 },
      '3 entries included',
      '1 private, locked, or AI-excluded entry was left out',
      'Some text was shortened to keep the file compact.',
    ],
    [
      { includedCount: 40, excludedCount: 2, skippedForBudgetCount: 4 },
      '40 entries included',
      '2 private, locked, or AI-excluded entries were left out',
      'Some text was shortened to keep the file compact.',
    ],
  ])('for %o lists what went in and what stayed out', (counts, included, left, last) => {
    const { status, outcome } = markdownOutcome({ ...file, ...counts });
    expect(status).toBe('Markdown prepared: quenby-journal-for-ai-2026-03-09.md');
    expect(outcome.title).toBe('Markdown ready');
    expect(outcome.items).toEqual([included, left, last]);
  });

  it('says so when nothing matched, though a file was still downloaded', () => {
    const { status, outcome } = markdownOutcome({ ...file, includedCount: 0, excludedCount: 0 });
    expect(status).toBe('No eligible entries matched that export.');
    expect(outcome.title).toBe('No entries found');
    expect(outcome.body).toBe(
      'Try a wider date range, or check whether entries are private or excluded from AI.',
    );
  });
});

it.each([
  [1, '1 more item is stored locally.'],
  [2, '2 more items are stored locally.'],
])('the line for %i more items', (rest, line) => {
  expect(moreItemsLine(rest)).toBe(line);
});
