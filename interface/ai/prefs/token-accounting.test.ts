import { describe, expect, it } from 'vitest';
import type { ContextBudget, RequestLogRecord } from './ai-prefs-record';
import { checkMonthlyComfort, monthlyChatTokenUsage } from './token-accounting';

// Local times, so the month boundary is the user's own midnight.
const now = new Date(2026, 2, 15, 9, 30);
const monthStart = new Date(2026, 2, 1, 0, 0).getTime();

function record(
  featureId: 'chat' | 'nudges',
  timestamp: number,
  estimatedTokens?: number,
): RequestLogRecord {
  const contextBudget =
    estimatedTokens === undefined ? undefined : ({ estimatedTokens } as ContextBudget);
  return {
    id: `${featureId}-${timestamp}`,
    featureId,
    timestamp,
    provider: { kind: 'cloud', label: 'OpenAI' },
    summary: '',
    fullText: '',
    ...(contextBudget ? { contextBudget } : {}),
  };
}

describe('monthlyChatTokenUsage', () => {
  it('counts this month’s chat records only, from local midnight on the first', () => {
    const log = [
      record('chat', monthStart, 300),
      record('chat', monthStart - 1, 5000),
      record('nudges', now.getTime(), 700),
      record('chat', now.getTime(), 600),
      record('chat', now.getTime()),
    ];
    expect(monthlyChatTokenUsage(log, now)).toBe(900);
  });
});

describe('checkMonthlyComfort', () => {
  const used900 = [record('chat', now.getTime(), 900)];

  it('lets a request through up to the limit exactly', () => {
    expect(
      checkMonthlyComfort({ requests: used900, estimatedTokens: 100, limit: 1000, now }),
    ).toMatchObject({ ok: true, used: 900, projected: 1000, remaining: 100 });
  });

  it('stops one token more, naming what is left and the estimate', () => {
    const check = checkMonthlyComfort({
      requests: used900,
      estimatedTokens: 101,
      limit: 1000,
      now,
      locale: 'en-US',
    });
    expect(check.ok).toBe(false);
    expect(check.message).toBe(
      'This chat would pass your monthly comfort limit. Nothing was sent. You have about 100 tokens left this month, and this request is estimated at 101. You can raise the limit in Settings.',
    );
  });

  it('writes the numbers with the locale’s digit grouping', () => {
    const log = [record('chat', now.getTime(), 87_656)];
    const check = checkMonthlyComfort({
      requests: log,
      estimatedTokens: 12_345.4,
      limit: 100_000,
      now,
      locale: 'en-US',
    });
    expect(check.message).toContain('about 12,344 tokens left this month');
    expect(check.message).toContain('estimated at 12,345.');
  });

  it.each([
    [undefined, 1],
    [2.5, 3],
    [0, 1],
  ])('uses a limit of %j as %j', (limit, expected) => {
    expect(checkMonthlyComfort({ requests: [], estimatedTokens: 0, limit, now }).limit).toBe(
      expected,
    );
  });

  it('never reports a negative remainder once the limit is passed', () => {
    const check = checkMonthlyComfort({
      requests: [record('chat', now.getTime(), 1500)],
      estimatedTokens: -20,
      limit: 1000,
      now,
      locale: 'en-US',
    });
    expect(check).toMatchObject({ ok: false, remaining: 0, estimate: 0 });
  });
});
