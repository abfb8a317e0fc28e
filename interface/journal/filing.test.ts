import { describe, expect, it } from 'vitest';
import { journalRuleLabel, resolveAuto } from './filing';
import { journal, local } from './testing/fixtures';

describe('resolveAuto', () => {
  const journals = [
    journal('manual', { kind: 'manual' }),
    journal('year-a', { kind: 'year', year: 2026 }),
    journal('month-a', { kind: 'month', year: 2026, month: 2 }),
    journal('topic-a', { kind: 'topic', topicId: 'health' }),
    journal('default-a', { kind: 'manual' }, true),
    journal('year-b', { kind: 'year', year: 2026 }),
    journal('month-b', { kind: 'month', year: 2026, month: 2 }),
    journal('topic-b', { kind: 'topic', topicId: 'health' }),
    journal('topic-c', { kind: 'topic', topicId: 'work' }),
    journal('default-b', { kind: 'manual' }, true),
  ];

  it.each([
    ['topic beats month', local(2026, 2, 9), ['work'], 'topic-c'],
    ['the earlier topic journal wins', local(2026, 2, 9), ['work', 'health'], 'topic-a'],
    ['month beats year', local(2026, 2, 9), ['money'], 'month-a'],
    ['year beats default', local(2026, 3, 9), [], 'year-a'],
    ['the first default when nothing claims it', local(2025, 2, 9), [], 'default-a'],
    // The local month decides, even where the UTC month differs.
    ['the last minute of March', local(2026, 2, 31, 23, 59), [], 'month-a'],
    ['the first minute of March', local(2026, 2, 1, 0, 0), [], 'month-a'],
    ['the first minute of 2026', local(2026, 0, 1, 0, 0), [], 'year-a'],
    ['the last minute of 2025', local(2025, 11, 31, 23, 59), [], 'default-a'],
  ])('%s', (_, date, topicIds, expected) => {
    expect(resolveAuto(journals, date, topicIds)?.id).toBe(expected);
    expect(resolveAuto(journals, new Date(date), topicIds)?.id).toBe(expected);
  });

  it('takes the first journal when none is marked default', () => {
    const plain = [journal('a', { kind: 'manual' }), journal('b', { kind: 'manual' })];
    expect(resolveAuto(plain, local(2026, 2, 9), [])?.id).toBe('a');
  });
});

describe('journalRuleLabel', () => {
  it.each([
    [{ kind: 'manual' } as const, 'Manual only'],
    [{ kind: 'year', year: 2026 } as const, 'By year · 2026'],
    [{ kind: 'month', year: 2026, month: 2 } as const, 'By month · March 2026'],
    [{ kind: 'month', year: 2026, month: 11 } as const, 'By month · December 2026'],
    [{ kind: 'topic', topicId: 'long-walks' } as const, 'By topic · long-walks'],
  ])('%j → %s', (rule, label) => {
    expect(journalRuleLabel(rule, 'en-US')).toBe(label);
  });

  it('writes the month in the given locale', () => {
    expect(journalRuleLabel({ kind: 'month', year: 2026, month: 2 }, 'es')).toBe(
      'By month · marzo de 2026',
    );
  });
});
