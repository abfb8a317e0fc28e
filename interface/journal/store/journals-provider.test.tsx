import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { builtInJournals, builtInYearJournalId } from '../built-in-journals';
import type { Entry, Journal } from '../records';
import { JournalsProvider } from './journals-provider';
import { useJournals } from './use-journals';

const entriesKey = 'norv.entries.v1';
const journalsKey = 'norv.journals.v1';

// The built-in journals carry the year the interface was loaded in.
const year = Number(builtInYearJournalId.slice('year-'.length));

const stored = <T,>(key: string) => JSON.parse(localStorage.getItem(key) ?? 'null') as T;

function start() {
  return renderHook(() => useJournals(), { wrapper: JournalsProvider });
}

const fields = {
  date: new Date(year, 2, 20, 10, 0).toISOString(),
  title: 'Rain',
  body: '<p>It rained.</p>',
  moodIds: ['calm'],
  topicIds: [],
  journalId: 'everyday',
};

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(year, 2, 20, 12, 0));
});

afterEach(() => vi.useRealTimers());

describe('starting', () => {
  it('starts a first run with the built-in journals and the samples, and stores both', () => {
    const { result } = start();
    expect(result.current.journals).toEqual(builtInJournals());
    expect(result.current.entries).toHaveLength(7);
    expect(stored<Journal[]>(journalsKey)).toEqual(result.current.journals);
    expect(stored<Entry[]>(entriesKey)).toEqual(result.current.entries);
  });

  it.each([
    ['an empty text', '', 7],
    // Never samples over a list that does not parse: it stays as it is.
    ['unreadable JSON', '[{', 0],
    ['an empty list', '[]', 0],
    ['a value that is not a list', '{"a":1}', 0],
  ])('starts from %s with %i entries', (_, text, count) => {
    localStorage.setItem(entriesKey, text);
    expect(start().result.current.entries).toHaveLength(count);
    if (text === '[{') expect(localStorage.getItem(entriesKey)).toBe(text);
  });

  it('stores the repaired lists right away', () => {
    localStorage.setItem(
      journalsKey,
      JSON.stringify([{ id: 'j-1', name: 'Mine', color: 'red', autoRule: { kind: 'week' } }]),
    );
    localStorage.setItem(entriesKey, JSON.stringify([{ id: 'e-1', title: 'Kept', journalId: 7 }]));
    const { result } = start();
    expect(result.current.entries[0]).toMatchObject({ id: 'e-1', journalId: 'everyday' });
    expect(stored<Journal[]>(journalsKey)).toEqual(builtInJournals());
    expect(stored<Entry[]>(entriesKey)[0]).toEqual(result.current.entries[0]);
  });

  it('leaves alone a list storage holds as normalised, and writes the one it repaired', () => {
    const entries: Entry[] = [
      {
        id: 'e-1',
        ...fields,
        createdAt: fields.date,
        updatedAt: fields.date,
        private: false,
        locked: false,
        excludedFromAi: false,
      },
    ];
    const entriesText = JSON.stringify(entries);
    localStorage.setItem(entriesKey, entriesText);
    // The same journals, one member moved: the stored text changes to the normalised order.
    const journals = builtInJournals().map(({ id, ...rest }) => ({ ...rest, id }));
    localStorage.setItem(journalsKey, JSON.stringify(journals));
    const written = vi.spyOn(Storage.prototype, 'setItem');
    const { result } = start();
    expect(result.current.entries).toEqual(entries);
    expect(written.mock.calls.map(([key]) => key)).toEqual([journalsKey]);
    expect(localStorage.getItem(entriesKey)).toBe(entriesText);
    expect(localStorage.getItem(journalsKey)).toBe(JSON.stringify(builtInJournals()));
  });

  it('refuses to be read outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useJournals())).toThrow(
      'useJournals must be used inside JournalsProvider',
    );
  });
});

describe('entries', () => {
  beforeEach(() => localStorage.setItem(entriesKey, '[]'));

  it('puts a saved entry first and stores the list; changes made together all land', () => {
    const { result } = start();
    let first: Entry | undefined;
    act(() => {
      first = result.current.saveEntry(fields);
      result.current.saveEntry({ ...fields, title: 'Sun', private: true });
      result.current.updateEntry(first.id, { title: 'Rain, later' });
    });
    const entries = result.current.entries;
    expect(entries.map((entry) => entry.title)).toEqual(['Sun', 'Rain, later']);
    expect(entries[0]).toMatchObject({ private: true, locked: false, excludedFromAi: false });
    expect(first!.id).toMatch(/^e-.+/);
    expect(first).toMatchObject({
      createdAt: new Date().toISOString(),
      updatedAt: new Date().toISOString(),
    });
    expect(stored<Entry[]>(entriesKey)).toEqual(entries);
    expect(result.current.getEntry(first!.id)?.title).toBe('Rain, later');
  });

  it('updates an entry keeping its id and creation time, and its journal when the new one is unusable', () => {
    const { result } = start();
    let saved!: Entry;
    act(() => {
      saved = result.current.saveEntry(fields);
    });
    vi.setSystemTime(new Date(year, 2, 21, 8, 0));
    act(() => {
      result.current.setEntryPrivacy(saved.id, {
        id: 'e-other',
        createdAt: '2000-01-01T00:00:00.000Z',
        journalId: '',
        locked: true,
      });
    });
    expect(result.current.entries[0]).toEqual({
      ...saved,
      locked: true,
      updatedAt: new Date(year, 2, 21, 8, 0).toISOString(),
    });
  });

  it('deletes at once and ignores ids it does not hold', () => {
    const { result } = start();
    act(() => {
      const entry = result.current.saveEntry(fields);
      result.current.deleteEntry('e-missing');
      result.current.deleteEntry(entry.id);
    });
    expect(result.current.entries).toEqual([]);
    expect(stored<Entry[]>(entriesKey)).toEqual([]);
  });

  it('deletes many entries with one write of the list', () => {
    const { result } = start();
    let kept!: Entry;
    const ids: string[] = [];
    act(() => {
      kept = result.current.saveEntry(fields);
      for (let index = 0; index < 3; index += 1) ids.push(result.current.saveEntry(fields).id);
    });
    const writes = vi.spyOn(Storage.prototype, 'setItem');
    act(() => result.current.deleteEntries([...ids, 'e-missing']));
    expect(writes.mock.calls.filter(([key]) => key === entriesKey)).toHaveLength(1);
    writes.mockRestore();
    expect(result.current.entries).toEqual([kept]);
    expect(stored<Entry[]>(entriesKey)).toEqual([kept]);
  });

  it('queries the current entries and files by the current journals', () => {
    const { result } = start();
    act(() => {
      result.current.saveEntry(fields);
      result.current.saveEntry({ ...fields, title: 'Other', body: '' });
    });
    expect(
      result.current.queryEntries({ text: 'rained' }).entries.map((entry) => entry.title),
    ).toEqual(['Rain']);
    expect(result.current.resolveAuto(new Date(year, 2, 20), []).id).toBe(builtInYearJournalId);
    expect(result.current.resolveAuto(new Date(year - 1, 2, 20), []).id).toBe('everyday');
  });
});

describe('journals', () => {
  beforeEach(() => localStorage.setItem(entriesKey, '[]'));

  it('creates, updates and deletes a journal, moving its entries with a new update time', () => {
    const { result } = start();
    let journal!: Journal;
    let entry!: Entry;
    act(() => {
      journal = result.current.createJournal({
        name: 'Letters',
        color: 'red',
        autoRule: { kind: 'manual' },
      });
      entry = result.current.saveEntry({ ...fields, journalId: journal.id });
      result.current.updateJournal(journal.id, {
        name: 'Old letters',
        id: 'j-renamed',
        autoRule: { kind: 'topic', topicId: 'family' },
      });
    });
    expect(journal.id).toMatch(/^j-.+/);
    expect(result.current.journals.map((item) => item.name)).toEqual([
      'Everyday',
      String(year),
      'Old letters',
    ]);
    expect(result.current.resolveAuto(new Date(), ['family']).id).toBe(journal.id);
    expect(stored<Journal[]>(journalsKey)).toEqual(result.current.journals);

    vi.setSystemTime(new Date(year, 2, 22, 8, 0));
    act(() => result.current.deleteJournal(journal.id, 'everyday'));
    expect(result.current.journals.map((item) => item.id)).toEqual([
      'everyday',
      builtInYearJournalId,
    ]);
    expect(result.current.entries[0]).toEqual({
      ...entry,
      journalId: 'everyday',
      updatedAt: new Date(year, 2, 22, 8, 0).toISOString(),
    });
    expect(stored<Entry[]>(entriesKey)).toEqual(result.current.entries);
  });

  it('refuses a change that would leave a journal unusable', () => {
    const { result } = start();
    const before = result.current.journals;
    act(() => {
      result.current.updateJournal(builtInYearJournalId, { name: '' });
      result.current.updateJournal(builtInYearJournalId, { autoRule: { kind: 'week' } as never });
      result.current.updateJournal('j-missing', { name: 'Ghost' });
    });
    expect(result.current.journals).toBe(before);
  });

  it.each([
    ['the default journal', 'everyday', builtInYearJournalId],
    ['a journal that does not exist', 'j-missing', 'everyday'],
    ['into a journal that does not exist', builtInYearJournalId, 'j-missing'],
    ['into itself', builtInYearJournalId, builtInYearJournalId],
  ])('does not delete %s', (_, id, target) => {
    const { result } = start();
    act(() => {
      result.current.saveEntry({ ...fields, journalId: builtInYearJournalId });
    });
    const before = result.current;
    act(() => result.current.deleteJournal(id, target));
    expect(result.current.journals).toBe(before.journals);
    expect(result.current.entries).toBe(before.entries);
  });
});

describe('reload', () => {
  it('reads both lists again without samples and without writing', () => {
    const { result } = start();
    expect(result.current.entries).toHaveLength(7);
    // What deleting the local data leaves behind.
    localStorage.removeItem(entriesKey);
    localStorage.removeItem(journalsKey);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    act(() => result.current.reload());
    expect(result.current.entries).toEqual([]);
    expect(result.current.journals).toEqual(builtInJournals());
    expect(setItem).not.toHaveBeenCalled();
    act(() => {
      result.current.saveEntry(fields);
    });
    expect(stored<Entry[]>(entriesKey)).toHaveLength(1);
  });
});
