import { describe, expect, it } from 'vitest';
import { builtInYearJournalId } from './built-in-journals';
import { sampleEntries } from './samples';

describe('sampleEntries', () => {
  it('gives none on the 1st of a month', () => {
    expect(sampleEntries(new Date(2026, 2, 1, 8, 0))).toEqual([]);
  });

  it('gives seven on the 20th, at 09:00 local on their days', () => {
    const samples = sampleEntries(new Date(2026, 2, 20, 18, 0));
    expect(samples.map((sample) => sample.id)).toEqual([
      'seed-2-0',
      'seed-5-1',
      'seed-6-2',
      'seed-9-3',
      'seed-13-4',
      'seed-14-5',
      'seed-18-6',
    ]);
    expect(samples.map((sample) => sample.title)).toEqual([
      'A quiet morning',
      'Small notes',
      'A quiet morning',
      'Small notes',
      'A quiet morning',
      'Small notes',
      'A quiet morning',
    ]);
    expect(samples.map((sample) => sample.journalId)).toEqual([
      'everyday',
      builtInYearJournalId,
      builtInYearJournalId,
      'everyday',
      builtInYearJournalId,
      builtInYearJournalId,
      'everyday',
    ]);
    const third = samples[2]!;
    expect(third.date).toBe(new Date(2026, 2, 6, 9, 0).toISOString());
    expect(third).toMatchObject({
      createdAt: third.date,
      updatedAt: third.date,
      body: 'A short seed entry so the calendar has something to render.',
      moodIds: [],
      topicIds: [],
      private: false,
      locked: false,
      excludedFromAi: false,
    });
  });

  it('keeps only days up to today, numbered among the kept ones', () => {
    expect(sampleEntries(new Date(2026, 1, 6, 7, 0)).map((sample) => sample.id)).toEqual([
      'seed-2-0',
      'seed-5-1',
      'seed-6-2',
    ]);
  });
});
