import { describe, expect, it } from 'vitest';
import { builtInJournals } from './built-in-journals';
import { normaliseDrafts, normaliseEntries, normaliseJournals } from './normalise';
import { normaliseProfile } from './profile';

const now = new Date('2026-03-09T10:00:00.000Z');
const nowIso = now.toISOString();
const rule = { kind: 'manual' };
const good = {
  id: 'j-1',
  name: 'Letters',
  color: 'red',
  autoRule: rule,
  createdAt: '2026-02-01T08:00:00Z',
};

describe('normaliseJournals', () => {
  it.each([
    ['no colour', { ...good, color: undefined }],
    ['an empty name', { ...good, name: '' }],
    ['a week rule', { ...good, autoRule: { kind: 'week', week: 3 } }],
    ['a year rule without a year', { ...good, autoRule: { kind: 'year', year: '2026' } }],
    ['a month rule without a month', { ...good, autoRule: { kind: 'month', year: 2026 } }],
    ['a topic rule with an empty topic', { ...good, autoRule: { kind: 'topic', topicId: '' } }],
    ['no rule', { ...good, autoRule: undefined }],
    ['a text', 'Letters'],
    ['an array', [good]],
  ])('drops a journal with %s, and brings back the built-in two when none is left', (_, bad) => {
    expect(normaliseJournals([bad], now)).toEqual(builtInJournals());
    expect(normaliseJournals([bad, good], now).map((journal) => journal.id)).toEqual(['j-1']);
  });

  it('uses the built-in list when the stored value is not a list', () => {
    expect(normaliseJournals({ journals: [good] }, now)).toEqual(builtInJournals());
    expect(normaliseJournals(null, now)).toEqual(builtInJournals());
  });

  it('keeps two defaults, and marks the first journal when none is default', () => {
    const both = normaliseJournals(
      [
        { ...good, id: 'a', isDefault: true },
        { ...good, id: 'b', isDefault: true },
      ],
      now,
    );
    expect(both.map((journal) => journal.isDefault)).toEqual([true, true]);
    const none = normaliseJournals(
      [
        { ...good, id: 'a', isDefault: 'yes' },
        { ...good, id: 'b' },
      ],
      now,
    );
    expect(none.map((journal) => journal.isDefault)).toEqual([true, undefined]);
  });

  it('repairs the optional fields and the creation time, and keeps only a rule’s own fields', () => {
    const [journal] = normaliseJournals(
      [
        {
          ...good,
          description: 42,
          createdAt: 'soon',
          autoRule: { kind: 'month', year: 2026, month: 2, extra: 1 },
        },
      ],
      now,
    );
    expect(journal).toEqual({
      id: 'j-1',
      name: 'Letters',
      color: 'red',
      isDefault: true,
      autoRule: { kind: 'month', year: 2026, month: 2 },
      createdAt: nowIso,
    });
    expect(normaliseJournals([good], now)[0]!.createdAt).toBe('2026-02-01T08:00:00.000Z');
  });
});

describe('normaliseEntries', () => {
  const journals = normaliseJournals([{ ...good, id: 'home', isDefault: true }], now);

  it.each([
    // date, createdAt, updatedAt as stored → as read
    [
      ['2026-03-01T09:00:00Z', '2026-03-02T09:00:00Z', '2026-03-03T09:00:00Z'],
      ['2026-03-01T09:00:00.000Z', '2026-03-02T09:00:00.000Z', '2026-03-03T09:00:00.000Z'],
    ],
    [
      ['nonsense', 'nonsense', 'nonsense'],
      [nowIso, nowIso, nowIso],
    ],
    [
      ['2026-03-01T09:00:00Z', undefined, 17],
      ['2026-03-01T09:00:00.000Z', '2026-03-01T09:00:00.000Z', '2026-03-01T09:00:00.000Z'],
    ],
    [
      [undefined, '2026-03-02T09:00:00Z', ''],
      [nowIso, '2026-03-02T09:00:00.000Z', '2026-03-02T09:00:00.000Z'],
    ],
  ])('falls back for bad times in order: %j', ([date, createdAt, updatedAt], expected) => {
    const [read] = normaliseEntries([{ id: 'e-1', date, createdAt, updatedAt }], journals, now);
    expect([read!.date, read!.createdAt, read!.updatedAt]).toEqual(expected);
  });

  it('repairs every field, files journal-less entries in the default journal, keeps unknown journals', () => {
    const [repaired, kept, empty] = normaliseEntries(
      [
        {
          id: 7,
          title: null,
          body: ['x'],
          moodIds: ['calm', 3, 'tired'],
          topicIds: 'work',
          private: 'true',
          locked: true,
          excludedFromAi: 1,
        },
        { id: 'e-2', journalId: 'gone', title: 'Kept' },
        null,
      ],
      journals,
      now,
    );
    expect(repaired).toMatchObject({
      title: '',
      body: '',
      moodIds: ['calm', 'tired'],
      topicIds: [],
      journalId: 'home',
      private: false,
      locked: true,
      excludedFromAi: false,
    });
    expect(repaired!.id).toMatch(/^e-.+/);
    expect(kept).toMatchObject({ id: 'e-2', journalId: 'gone', title: 'Kept' });
    expect(empty).toMatchObject({ journalId: 'home', date: nowIso, title: '' });
    expect(normaliseEntries('[]', journals, now)).toEqual([]);
  });

  const copy = (title: string, updatedAt: string | undefined, id = 'e-dup') => ({
    id,
    title,
    createdAt: '2026-03-01T09:00:00Z',
    updatedAt,
  });
  it.each([
    {
      name: 'the newer copy wins wherever it stands',
      stored: [
        copy('old', '2026-03-02T09:00:00Z'),
        copy('x', undefined, 'e-x'),
        copy('new', '2026-03-05T09:00:00Z'),
      ],
      expected: ['x', 'new'],
    },
    {
      name: 'the first of equal copies wins',
      stored: [copy('first', '2026-03-02T09:00:00Z'), copy('second', '2026-03-02T09:00:00Z')],
      expected: ['first'],
    },
    {
      // A copy whose time does not parse counts from its creation.
      name: 'an unreadable time loses to a readable later one',
      stored: [
        copy('broken', 'soon'),
        copy('dated', '2026-03-01T10:00:00Z'),
        copy('third', '2026-02-01T00:00:00Z'),
      ],
      expected: ['dated'],
    },
  ])('keeps one entry per id: $name', ({ stored, expected }) => {
    const read = normaliseEntries(stored, journals, now);
    expect(read.map((entry) => entry.title)).toEqual(expected);
    expect(new Set(read.map((entry) => entry.id)).size).toBe(read.length);
  });
});

describe('normaliseDrafts', () => {
  it('sorts newest update first, keeps a text journal only, and dates a new draft now', () => {
    const drafts = normaliseDrafts(
      [
        { id: 'draft-old', updatedAt: '2026-03-01T00:00:00Z', journalId: 5 },
        { id: 'draft-new', updatedAt: '2026-03-05T00:00:00Z', journalId: 'j-1' },
        { id: 'draft-mid', createdAt: '2026-03-03T00:00:00Z', date: 'bad' },
      ],
      now,
    );
    expect(drafts.map((draft) => draft.id)).toEqual(['draft-new', 'draft-mid', 'draft-old']);
    expect(drafts[0]!.journalId).toBe('j-1');
    expect('journalId' in drafts[2]!).toBe(false);
    expect(drafts[1]).toMatchObject({ date: nowIso, updatedAt: '2026-03-03T00:00:00.000Z' });
    const [fresh] = normaliseDrafts([{}], now);
    expect(fresh).toMatchObject({ createdAt: nowIso, updatedAt: nowIso });
    expect(fresh!.id).toMatch(/^draft-.+/);
  });
});

describe('normaliseProfile', () => {
  it.each([
    [null, 'Personal', '1970-01-01T00:00:00.000Z'],
    [[], 'Personal', '1970-01-01T00:00:00.000Z'],
    [{ name: '   ', updatedAt: '' }, 'Personal', '1970-01-01T00:00:00.000Z'],
    [{ name: 7, updatedAt: 'then' }, 'Personal', 'then'],
    [{ name: '  Home  ' }, 'Home', '1970-01-01T00:00:00.000Z'],
    [{ name: 'x'.repeat(40) }, 'x'.repeat(32), '1970-01-01T00:00:00.000Z'],
    [{ name: `${'x'.repeat(31)}😀` }, 'x'.repeat(31), '1970-01-01T00:00:00.000Z'],
  ])('%j reads as %s', (stored, name, updatedAt) => {
    expect(normaliseProfile(stored)).toEqual({ name, updatedAt });
  });
});
