import { afterEach, describe, expect, it, vi } from 'vitest';
import { requestSummary, type ContextBudget, type RequestLogRecord } from '../../../ai';
import { sentenceIn } from '../../../ui';
import { budgetText, historyFile, relativeTime } from './history-texts';

const minute = 60_000;

describe('the request history', () => {
  it.each([
    [0, '0m ago'],
    [90 / 60, '2m ago'],
    [30, '30m ago'],
    [59.4, '59m ago'],
    [59.5, '1h ago'],
    [23.4 * 60, '23h ago'],
    [23.6 * 60, '1d ago'],
    [60 * 60, '3d ago'],
    [-5, '0m ago'],
  ])('%s minutes ago reads %s', (minutes, text) => {
    const now = Date.UTC(2026, 11, 16, 12);
    expect(relativeTime(now - minutes * minute, now)).toBe(text);
  });

  it.each([
    [5, 'hace 5 min'],
    [23.4 * 60, 'hace 23 h'],
    [36 * 60, 'hace 2 días'],
    [24 * 60, 'hace 1 día'],
  ])('in Spanish, %s minutes ago reads %s', (minutes, text) => {
    const now = Date.UTC(2026, 11, 16, 12);
    expect(relativeTime(now - minutes * minute, now, 'es')).toBe(text);
  });

  it.each<[Partial<ContextBudget>, string]>([
    [{}, 'Included 2 of 5 eligible entries · about 412 tokens.'],
    [
      { skippedForBudgetCount: 3, truncatedCount: 1 },
      'Included 2 of 5 eligible entries · about 412 tokens. 3 stayed out to keep the request small. 1 entry was shortened.',
    ],
    [
      { truncatedCount: 2 },
      'Included 2 of 5 eligible entries · about 412 tokens. 2 entries were shortened.',
    ],
    [
      { estimatedTokens: 12_500, skippedForBudgetCount: 1, truncatedCount: 1 },
      'Included 2 of 5 eligible entries · about 12,500 tokens. 1 stayed out to keep the request small. 1 entry was shortened.',
    ],
  ])('budget %o', (counts, text) => {
    const budget = {
      includedCount: 2,
      eligibleCount: 5,
      estimatedTokens: 412,
      skippedForBudgetCount: 0,
      truncatedCount: 0,
      ...counts,
    } as ContextBudget;
    expect(budgetText(budget)).toBe(text);
  });

  it('says the budget in Spanish with its plurals and digits', () => {
    const budget: ContextBudget = {
      includedCount: 2,
      eligibleCount: 5,
      estimatedTokens: 12_500,
      skippedForBudgetCount: 1,
      truncatedCount: 3,
    } as ContextBudget;
    expect(budgetText(budget, 'es')).toBe(
      'Se incluyeron 2 de 5 entradas posibles · unos 12.500 tokens. 1 se quedó fuera para que la solicitud fuera pequeña. Se acortaron 3 entradas.',
    );
  });

  it.each([
    [1, 0, 'Compartido: 1 elemento de contexto aprobado · unos 40 tokens.'],
    [3, 0, 'Compartido: 3 elementos de contexto aprobados · unos 40 tokens.'],
    [1, 2, 'Compartido: 1 elemento de contexto aprobado; excluidos 2 · unos 40 tokens.'],
    [3, 1, 'Compartido: 3 elementos de contexto aprobados; excluidos 1 · unos 40 tokens.'],
  ])('shows a stored summary of %i items, %i excluded, in Spanish', (count, excluded, text) => {
    const english = requestSummary({
      contextCount: count,
      excludedCount: excluded,
      estimatedTokens: 40,
    });
    expect(sentenceIn('es', english)).toEqual({ text, lang: 'es' });
  });

  describe('export file', () => {
    afterEach(() => {
      vi.unstubAllEnvs();
    });

    it('holds the log as stored and is named for the UTC date, the next day at 23:30 west of UTC', () => {
      vi.stubEnv('TZ', 'America/New_York');
      const now = new Date(2026, 11, 16, 23, 30);
      expect(now.toISOString()).toBe('2026-12-17T04:30:00.000Z');
      const requests = [
        { id: 'r-1', featureId: 'chat', extra: 'kept' },
      ] as unknown as RequestLogRecord[];
      const file = historyFile(requests, now);
      expect(file.fileName).toBe('quenby-ai-history-2026-12-17.json');
      expect(file.mimeType).toBe('application/json;charset=utf-8');
      expect(file.text).toBe(
        JSON.stringify(
          { exportedAt: '2026-12-17T04:30:00.000Z', kind: 'quenby-ai-request-history', requests },
          null,
          2,
        ),
      );
    });
  });
});
