import { describe, expect, it } from 'vitest';
import { journal } from '../testing/fixtures';
import {
  fillManagerForm,
  initialManagerForm,
  journalChanges,
  yearFieldText,
  yearFromField,
} from './manager-form';

const now = new Date(2026, 4, 14, 12);

describe('journal manager form', () => {
  it.each([
    ['2027', '2027'],
    ['20a2b7', '2027'],
    ['-19.5', '195'],
    ['20277', '2027'],
    ['abc', ''],
  ])('keeps only digits of %j', (typed, kept) => {
    expect(yearFieldText(typed)).toBe(kept);
  });

  it('reads an emptied year field as the current year', () => {
    expect(yearFromField('', now)).toBe(2026);
    expect(yearFromField('1999', now)).toBe(1999);
  });

  it('keeps fields the rule does not set from the journal filled before', () => {
    const start = initialManagerForm(now);
    expect(start).toMatchObject({ yearText: '2026', month: 4, topicId: 'work' });
    const byMonth = fillManagerForm(start, journal('j-a', { kind: 'month', year: 2024, month: 1 }));
    expect(byMonth).toMatchObject({ kind: 'month', yearText: '2024', month: 1, topicId: 'work' });
    const byTopic = fillManagerForm(byMonth, journal('j-b', { kind: 'topic', topicId: 'health' }));
    expect(byTopic).toMatchObject({ kind: 'topic', yearText: '2024', month: 1, topicId: 'health' });
  });

  it('saves a blank name as the old name and builds the chosen rule', () => {
    const stored = journal('j-a', { kind: 'manual' });
    const form = { ...fillManagerForm(initialManagerForm(now), stored), name: '   ' };
    expect(journalChanges(stored, { ...form, kind: 'year', yearText: '' }, now)).toEqual({
      name: 'j-a',
      color: stored.color,
      autoRule: { kind: 'year', year: 2026 },
    });
    expect(
      journalChanges(
        stored,
        { ...form, name: ' Letters ', kind: 'month', yearText: '2025', month: 11 },
        now,
      ),
    ).toMatchObject({ name: 'Letters', autoRule: { kind: 'month', year: 2025, month: 11 } });
  });
});
