import { describe, expect, it } from 'vitest';
import type { Entry, Journal } from '../../journal';
import { entry, journal } from '../../journal/testing/fixtures';
import { journalForAiFile, type JournalFileOptions } from './journal-file';

const now = new Date(2026, 2, 10, 9, 5);
const journals: Journal[] = [
  { ...journal('everyday', { kind: 'manual' }, true), name: 'Everyday' },
];
const at = (month: number, date: number, hours = 12) =>
  new Date(2026, month, date, hours).toISOString();

function build(entries: Entry[], options: Partial<JournalFileOptions> = {}) {
  return journalForAiFile(
    { scope: 'all', ...options },
    { lists: { journals, entries }, now, locale: 'en-US' },
  );
}

const header = (fields: string[]) => [
  '# Quenby Journal Context',
  '',
  'This Markdown file was created because the user chose to bring selected journal context to another AI app.',
  '',
  '## Privacy notes',
  '',
  '- Quenby did not send this file anywhere.',
  '- Private, locked, and AI-excluded entries were left out.',
  '- Review this file before uploading or pasting it into another AI.',
  '',
  '## Export summary',
  '',
  '- Created: Mar 10, 2026, 9:05 AM',
  ...fields,
  '',
  '## Entries',
  '',
];

describe('journal-for-AI file', () => {
  it('writes the summary and each entry, oldest first', () => {
    const file = build(
      [
        entry({
          title: 'Second',
          body: '<p>Tide <strong>out</strong>.</p><p><img src="x.png"><img src="y.png" alt="The pier"></p>',
          date: at(2, 9),
          topicIds: ['rest', 'home'],
          moodIds: ['calm'],
        }),
        entry({ title: '', body: 'Plain   words', date: at(2, 8), journalId: 'gone' }),
        entry({ title: 'Hidden', body: 'secret', date: at(2, 9), private: true }),
      ],
      { scope: 'past7' },
    );
    expect(file.text).toBe(
      [
        ...header([
          '- Scope: Past 7 days',
          '- Entries included: 2',
          '- Eligible entries found: 2',
          '- Entries excluded for privacy: 1',
          '- Entry limit: 40',
          '- Character budget: 24,000',
        ]),
        '### 1. Mar 8, 2026 - Untitled entry',
        '',
        '- Journal: Unknown',
        '',
        'Plain words',
        '',
        '### 2. Mar 9, 2026 - Second',
        '',
        '- Journal: Everyday',
        '- Topics: rest, home',
        '- Moods: calm',
        '',
        'Tide out.',
        // Described or not, a picture is left out of the file.
        '[Image omitted]',
        '[Image omitted]',
        '',
      ].join('\n'),
    );
    expect(file).toMatchObject({
      fileName: 'quenby-journal-for-ai-2026-03-10.md',
      mimeType: 'text/markdown;charset=utf-8',
      includedCount: 2,
      eligibleCount: 2,
      excludedCount: 1,
      shortenedCount: 0,
      skippedForBudgetCount: 0,
      scopeLabel: 'Past 7 days',
    });
  });

  it('says so, with no closing line break, when nothing matched', () => {
    const file = build([entry({ body: '   ', date: at(2, 9) })], {
      scope: 'dateRange',
      dateFrom: '2026-03-01',
    });
    expect(file.scopeLabel).toBe('2026-03-01 to Mar 10, 2026');
    expect(
      file.text.endsWith('## Entries\n\n_No eligible journal entries matched this export._'),
    ).toBe(true);
    expect(file).toMatchObject({ includedCount: 0, eligibleCount: 1 });
  });

  it('takes the 40 newest of 41, written oldest first', () => {
    const entries = Array.from({ length: 41 }, (_unused, index) =>
      entry({
        id: `e${index}`,
        title: `T${index}`,
        body: `b${index}`,
        date: new Date(2026, 0, 1 + index).toISOString(),
      }),
    );
    const file = build(entries.reverse());
    expect(file.includedCount).toBe(40);
    expect(file.eligibleCount).toBe(41);
    const titles = [...file.text.matchAll(/^### \d+\. .* - (T\d+)$/gm)].map((match) => match[1]);
    expect(titles).toEqual(Array.from({ length: 40 }, (_unused, index) => `T${index + 1}`));
  });

  it.each([
    // Budget 1000: a 700-character entry leaves 300, too little to shorten the next one into.
    ['skips rather than shortens below 600 left', [700, 700, 200], 1000, 2, 0, 1],
    // With 900 left, the second is cut to 874 characters plus the marker and fills the budget.
    ['shortens with 600 or more left, then the budget is full', [100, 2000, 50], 1000, 2, 1, 1],
    ['leaves empty entries out of every count', [0, 100], 1000, 1, 0, 0],
  ])('%s', (_name, lengths, maxCharacters, included, shortened, skipped) => {
    const entries = lengths.map((length, index) =>
      entry({
        title: `T${index}`,
        body: 'word '.repeat(length / 5).trim() || ' ',
        date: at(1, 1 + index),
      }),
    );
    const file = build(entries, { maxCharacters });
    expect([file.includedCount, file.shortenedCount, file.skippedForBudgetCount]).toEqual([
      included,
      shortened,
      skipped,
    ]);
    expect(file.text.includes('- Entries shortened:')).toBe(shortened + skipped > 0);
    if (shortened) {
      expect(file.text).toMatch(/word\n\n\[Entry shortened here\.\]\n/);
      expect(file.text).toContain('- Note: This entry was shortened to keep the export compact.');
    }
  });

  it.each([
    [
      'dateTo alone keeps everything up to the end of that local day',
      { dateTo: '2026-03-08' },
      ['a', 'b'],
    ],
    ['dateFrom starts at local midnight', { dateFrom: '2026-03-08' }, ['b', 'c']],
    ['a day that does not exist is no bound', { dateFrom: '2026-02-31' }, ['a', 'b', 'c']],
  ])('%s', (_name, range, titles) => {
    const entries = [
      entry({ title: 'a', body: 'x', date: at(0, 5) }),
      entry({ title: 'b', body: 'x', date: new Date(2026, 2, 8, 23, 59).toISOString() }),
      entry({ title: 'c', body: 'x', date: new Date(2026, 2, 9, 0, 0).toISOString() }),
    ];
    const file = build(entries, { scope: 'dateRange', ...range });
    expect([...file.text.matchAll(/^### \d+\. .* - (\w+)$/gm)].map((match) => match[1])).toEqual(
      titles,
    );
  });

  it('raises limits below their floors', () => {
    const file = build([], { maxEntries: 0, maxCharacters: 10 });
    expect(file.text).toContain('- Entry limit: 1\n- Character budget: 1,000');
  });
});

describe('journal-for-AI file in Spanish', () => {
  it('writes its headings, notes and dates in Spanish, and the entries as they were written', () => {
    const file = journalForAiFile(
      { scope: 'dateRange', dateFrom: '2026-03-01', maxCharacters: 1000 },
      {
        lists: {
          journals,
          entries: [
            entry({ title: '', body: 'Tide out.', date: at(2, 8), moodIds: ['calm'] }),
            entry({
              title: 'Long',
              body: `<p>${'word '.repeat(300)}</p><p><img src="x.png"></p>`,
              date: at(2, 9),
              journalId: 'gone',
            }),
          ],
        },
        now,
        language: 'es',
      },
    );
    expect(file.scopeLabel).toBe('Del 2026-03-01 al 10 mar 2026');
    expect(file.text.split('\n## Entradas\n')[0]).toBe(
      [
        '# Contexto del diario de Quenby',
        '',
        'Este archivo Markdown se creó porque el usuario eligió llevar contexto seleccionado de su diario a otra aplicación de IA.',
        '',
        '## Notas de privacidad',
        '',
        '- Quenby no ha enviado este archivo a ningún sitio.',
        '- Las entradas privadas, bloqueadas y excluidas de la IA se dejaron fuera.',
        '- Revisa este archivo antes de subirlo o pegarlo en otra IA.',
        '',
        '## Resumen de la exportación',
        '',
        '- Creado: 10 mar 2026, 9:05',
        '- Alcance: Del 2026-03-01 al 10 mar 2026',
        '- Entradas incluidas: 2',
        '- Entradas aptas encontradas: 2',
        '- Entradas excluidas por privacidad: 0',
        '- Límite de entradas: 40',
        '- Presupuesto de caracteres: 1000',
        '- Entradas acortadas: 1',
        '- Entradas omitidas al llenarse el presupuesto: 0',
        '',
      ].join('\n'),
    );
    expect(file.text).toContain(
      '### 1. 8 mar 2026 - Entrada sin título\n\n- Diario: Everyday\n- Estados de ánimo: calm\n\nTide out.\n',
    );
    expect(file.text).toContain('### 2. 9 mar 2026 - Long\n\n- Diario: Desconocido\n');
    expect(file.text).toContain('- Nota: Esta entrada se acortó');
    // The shortened entry keeps to the budget with the longer Spanish marker too.
    expect(file.text).toMatch(/word\n\n\[Entrada acortada aquí\.\]\n$/);
    const kept = file.text.split(
      '- Nota: Esta entrada se acortó para que la exportación siga siendo compacta.\n\n',
    )[1]!;
    expect('Tide out.'.length + kept.trimEnd().length).toBeLessThanOrEqual(1000);
  });
});
