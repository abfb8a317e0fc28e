import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { Entry, Journal } from '../../journal';
import { entry, journal } from '../../journal/testing/fixtures';
import { journalForAiFile } from '../context';
import { exportPreview, type BrowserAiExportChoice } from './export-preview';
import { ExportPreviewBox } from './ExportPreviewBox';

const now = new Date(2026, 2, 10, 15, 0);
const at = (month: number, day: number, hours = 12, minutes = 0) =>
  new Date(2026, month, day, hours, minutes).toISOString();
const named = (id: string, name: string): Journal => ({
  ...journal(id, { kind: 'manual' }),
  name,
});
const journals = [named('j1', 'Everyday'), named('j2', 'Trips')];

// One entry on each side of every bound the scopes draw.
const edges: Entry[] = [
  entry({ id: 'today late', date: at(2, 10, 23, 59), journalId: 'j1' }),
  entry({ id: 'tomorrow', date: at(2, 11, 0, 0), journalId: 'j1' }),
  entry({ id: 'week start', date: at(2, 3, 0, 0), journalId: 'j2' }),
  entry({ id: 'week before', date: at(2, 2, 23, 59), journalId: 'gone' }),
  entry({ id: 'feb 20', date: at(1, 20) }),
  entry({ id: 'bad date', date: 'not a date' }),
  entry({ id: 'private', date: at(2, 9), private: true }),
  entry({ id: 'locked only', date: at(2, 9), locked: true }),
  entry({ id: 'excluded', date: at(2, 9), excludedFromAi: true }),
];

const ids = (choice: Partial<BrowserAiExportChoice>, entries = edges) =>
  exportPreview({
    choice: { scope: 'recent30', dateFrom: '', dateTo: '', ...choice },
    journals,
    entries,
    now,
    locale: 'en-US',
  });

describe('export preview', () => {
  it.each<[string, Partial<BrowserAiExportChoice>, string[], string]>([
    ['past week', { scope: 'past7' }, ['tomorrow', 'today late', 'week start'], 'Mar 3 to Mar 10'],
    [
      'recent 30 days',
      { scope: 'recent30' },
      ['tomorrow', 'today late', 'week start', 'week before', 'feb 20'],
      'Feb 8 to Mar 10',
    ],
    [
      'only "To": from the beginning to the end of that day',
      { scope: 'dateRange', dateTo: '2026-03-02' },
      ['week before', 'feb 20'],
      'Beginning to 2026-03-02',
    ],
    [
      'both dates empty: every dated entry, as the file takes them',
      { scope: 'dateRange' },
      ['tomorrow', 'today late', 'week start', 'week before', 'feb 20'],
      'Beginning to Mar 10',
    ],
    [
      'from and to on one day',
      { scope: 'dateRange', dateFrom: '2026-03-03', dateTo: '2026-03-03' },
      ['week start'],
      '2026-03-03 to 2026-03-03',
    ],
    [
      'all keeps undated entries last',
      { scope: 'all' },
      ['tomorrow', 'today late', 'week start', 'week before', 'feb 20', 'bad date'],
      'All eligible entries',
    ],
  ])('%s', (_, choice, expected, dateLabel) => {
    const preview = ids(choice);
    expect(preview.entries.map((item) => item.id)).toEqual(expected);
    expect(preview.entryCount).toBe(expected.length);
    expect(preview.dateLabel).toBe(dateLabel);
    // Locked without private, private and AI-excluded entries are never counted.
    expect(preview.excludedCount).toBe(3);
    expect(preview.todayLabel).toBe('Mar 10');
    // The preview counts what the file builder takes from the same lists.
    const file = journalForAiFile(
      { scope: 'recent30', ...choice },
      { lists: { journals, entries: edges }, now, locale: 'en-US' },
    );
    expect(file.eligibleCount).toBe(expected.length);
    expect(file.excludedCount).toBe(preview.excludedCount);
  });

  it('names journals in order of first appearance, with unknown ones as "Unknown journal"', () => {
    const preview = ids({ scope: 'past7' }, [
      entry({ id: 'a', date: at(2, 9), journalId: 'gone' }),
      entry({ id: 'b', date: at(2, 8), journalId: 'j2' }),
      entry({ id: 'c', date: at(2, 7), journalId: 'j1' }),
      entry({ id: 'd', date: at(2, 6), journalId: 'j2', title: '   ' }),
    ]);
    expect(preview.journalNames).toEqual(['Unknown journal', 'Trips', 'Everyday']);
    expect(preview.journalCount).toBe(3);
    expect(preview.entries[3]).toMatchObject({ title: 'Untitled entry', dateLabel: 'Mar 6' });
  });

  it('shows 40 of 45 eligible entries for "all", five listed and 35 counted after them', () => {
    const many = Array.from({ length: 45 }, (_, index) =>
      entry({ id: `e${index}`, title: `Entry ${index}`, date: at(0, 1 + index), journalId: 'j1' }),
    );
    expect(ids({ scope: 'all' }, many).entries[0]!.id).toBe('e44');
    // The dialog describes only the entries it lists; the count is of all it keeps.
    const preview = exportPreview({
      choice: { scope: 'all', dateFrom: '', dateTo: '' },
      journals,
      entries: many,
      now,
      listed: 5,
    });
    expect(preview.entryCount).toBe(40);
    expect(preview.entries.map((item) => item.id)).toEqual(['e44', 'e43', 'e42', 'e41', 'e40']);
    render(<ExportPreviewBox preview={preview} />);
    expect(screen.getByText('40 selected')).toBeTruthy();
    expect(screen.getByRole('list', { name: 'Entries' }).querySelectorAll('li')).toHaveLength(5);
    expect(
      screen.getByText('35 more entries will be included within the compact export limit.'),
    ).toBeTruthy();
  });

  it('shows four journal chips and counts the others in a fifth', () => {
    const six = Array.from({ length: 6 }, (_, index) => named(`k${index}`, `Journal ${index}`));
    const preview = exportPreview({
      choice: { scope: 'all', dateFrom: '', dateTo: '' },
      journals: six,
      entries: six.map((item, index) =>
        entry({ id: `x${index}`, date: at(2, 1 + index), journalId: item.id }),
      ),
      now,
      locale: 'en-US',
    });
    render(<ExportPreviewBox preview={preview} />);
    const chips = screen.getByRole('list', { name: 'Journals' }).querySelectorAll('li');
    expect([...chips].map((chip) => chip.textContent)).toEqual([
      'Journal 5',
      'Journal 4',
      'Journal 3',
      'Journal 2',
      '+2 more',
    ]);
    expect(
      screen.getByText('1 more entry will be included within the compact export limit.'),
    ).toBeTruthy();
  });

  it('says so when nothing is eligible', () => {
    const preview = ids({ scope: 'all' }, [entry({ id: 'p', private: true, date: at(2, 9) })]);
    render(<ExportPreviewBox preview={preview} />);
    expect(screen.getByText('0 selected')).toBeTruthy();
    expect(screen.getByText('0 included')).toBeTruthy();
    expect(screen.getByText('No eligible entries match this scope.')).toBeTruthy();
  });
});
