import { describe, expect, it } from 'vitest';
import { CleanUpRefusal, dataToolMessages } from '../../../ai/data-tools';
import { failureStatus, markdownOutcome, moreItemsLine } from './data-texts';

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
    const { status, outcome } = markdownOutcome({ ...file, ...counts }, 'en');
    expect(status).toBe('Markdown prepared: quenby-journal-for-ai-2026-03-09.md');
    expect(outcome.title).toBe('Markdown ready');
    expect(outcome.items).toEqual([included, left, last]);
  });

  it('says so when nothing matched, though a file was still downloaded', () => {
    const { status, outcome } = markdownOutcome(
      { ...file, includedCount: 0, excludedCount: 0 },
      'en',
    );
    expect(status).toBe('No eligible entries matched that export.');
    expect(outcome.title).toBe('No entries found');
    expect(outcome.body).toBe(
      'Try a wider date range, or check whether entries are private or excluded from AI.',
    );
  });
});

it.each([
  ['en', 1, '1 more item is stored locally.'],
  ['en', 2, '2 more items are stored locally.'],
  ['es', 1, 'Hay 1 elemento más guardado en este dispositivo.'],
  ['es', 1200, 'Hay 1200 elementos más guardados en este dispositivo.'],
  ['es', 12000, 'Hay 12.000 elementos más guardados en este dispositivo.'],
] as const)('the line for %i more items in %s', (language, rest, line) => {
  expect(moreItemsLine(rest, language)).toBe(line);
});

describe('in Spanish', () => {
  it('words the Markdown outcome by its counts', () => {
    const { status, outcome } = markdownOutcome(
      {
        fileName: 'quenby-journal-for-ai-2026-03-09.md',
        includedCount: 1,
        excludedCount: 3,
        shortenedCount: 0,
        skippedForBudgetCount: 0,
      },
      'es',
    );
    expect(status).toBe('Markdown preparado: quenby-journal-for-ai-2026-03-09.md');
    expect(outcome.items).toEqual([
      '1 entrada incluida',
      'Se dejaron fuera 3 entradas privadas, bloqueadas o excluidas de la IA',
      'Quenby no envió nada.',
    ]);
  });

  it("says a refused clean-up in the tab's language, and what did change", () => {
    const refusal = new CleanUpRefusal('The vault says no.', ['aiRequests', 'aiChats', 'drafts']);
    expect(refusal.message).toBe(
      'The vault says no. Only the AI request records, the saved AI chats and the drafts were removed.',
    );
    // The vault's own sentence stays English (and says so) until a table knows it.
    expect(failureStatus(refusal)('es')).toEqual([
      { text: 'The vault says no.', lang: 'en' },
      {
        text: 'Solo se eliminaron los registros de solicitudes de IA, los chats de IA guardados y los borradores.',
        lang: 'es',
      },
    ]);
    expect(failureStatus(new Error(dataToolMessages.wrongPassphrase))('es')).toEqual([
      { text: 'Esa frase de contraseña no abrió esta copia de seguridad.', lang: 'es' },
    ]);
    expect(failureStatus(new Error(''))('es')).toEqual([
      { text: 'No se pudo completar esa acción.', lang: 'es' },
    ]);
  });
});
