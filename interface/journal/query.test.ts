import { describe, expect, it } from 'vitest';
import { generateJournal } from './bench/generate-journal';
import { queryEntries } from './query';
import type { Entry, QueryOptions } from './records';
import { entrySearchText } from './search';
import { entry, local } from './testing/fixtures';

const ids = (entries: Entry[]) => entries.map((item) => item.id);

describe('queryEntries filters', () => {
  const calmTired = entry({ id: 'calm-tired', moodIds: ['calm', 'tired'], topicIds: ['work'] });
  const calm = entry({ id: 'calm', moodIds: ['calm'], topicIds: ['work', 'health'] });
  const tired = entry({ id: 'tired', moodIds: ['tired'], private: true, journalId: 'j-2' });
  const locked = entry({ id: 'locked', locked: true, excludedFromAi: true });
  const all = [calmTired, calm, tired, locked];

  it.each<[string, QueryOptions, string[]]>([
    ['nothing', {}, ['calm-tired', 'calm', 'tired', 'locked']],
    ['all journals', { journalId: 'all' }, ['calm-tired', 'calm', 'tired', 'locked']],
    ['one journal', { journalId: 'j-2' }, ['tired']],
    ['moods, all of them', { moodIds: ['calm', 'tired'] }, ['calm-tired']],
    [
      'moods, trimmed, blanks and repeats dropped',
      { moodIds: [' calm ', '', 'calm'] },
      ['calm-tired', 'calm'],
    ],
    ['topics, all of them', { topicIds: ['work', 'health'] }, ['calm']],
    ['private only', { visibility: 'private' }, ['tired']],
    ['not private', { visibility: 'notPrivate' }, ['calm-tired', 'calm', 'locked']],
    ['included in AI', { aiAccess: 'included' }, ['calm-tired', 'calm', 'tired']],
    ['excluded from AI', { aiAccess: 'excluded' }, ['locked']],
    ['locked only', { locked: 'locked' }, ['locked']],
    ['unlocked only', { locked: 'unlocked' }, ['calm-tired', 'calm', 'tired']],
    ['unknown choices mean all', { visibility: 'hidden' as never, locked: 'x' as never }, ids(all)],
  ])('%s', (_, options, expected) => {
    expect(ids(queryEntries(all, options).entries)).toEqual(expected);
  });

  it('counts the entries that passed, before the limit', () => {
    const result = queryEntries(
      [...all, entry({ moodIds: ['calm', 'calm', 'constructor'], private: true })],
      { limit: 2 },
    );
    expect(result.entries).toHaveLength(2);
    expect(result.total).toBe(5);
    expect(result.counts).toMatchObject({
      privateEntries: 2,
      lockedEntries: 1,
      aiExcludedEntries: 1,
    });
    expect({ ...result.counts.moods }).toEqual({ calm: 3, tired: 2, constructor: 1 });
    expect({ ...result.counts.topics }).toEqual({ work: 2, health: 1 });
    expect({ ...result.counts.journals }).toEqual({ everyday: 4, 'j-2': 1 });
  });

  it.each([0, -1, Number.NaN, '3' as unknown as number])(
    'treats a limit of %j as none',
    (limit) => {
      expect(queryEntries(all, { limit }).entries).toHaveLength(4);
    },
  );
});

describe('queryEntries date bounds, in the local time zone', () => {
  const dayBefore = entry({ id: 'day-before-late', date: local(2026, 2, 8, 23, 30) });
  const dayStart = entry({ id: 'day-start', date: local(2026, 2, 9, 0, 0) });
  const dayLate = entry({ id: 'day-late', date: local(2026, 2, 9, 23, 30) });
  const dayAfter = entry({ id: 'day-after-early', date: local(2026, 2, 10, 0, 30) });
  const all = [dayBefore, dayStart, dayLate, dayAfter];

  it.each<[string, QueryOptions, string[]]>([
    [
      'a calendar-date to includes the whole day',
      { dateTo: '2026-03-09' },
      ['day-late', 'day-start', 'day-before-late'],
    ],
    [
      'a calendar-date from starts at local midnight',
      { dateFrom: '2026-03-09' },
      ['day-after-early', 'day-late', 'day-start'],
    ],
    ['one day', { dateFrom: '2026-03-09', dateTo: '2026-03-09' }, ['day-late', 'day-start']],
    [
      'a date value for to covers its local day',
      { dateTo: new Date(2026, 2, 9, 8, 0) },
      ['day-late', 'day-start', 'day-before-late'],
    ],
    [
      'a date value for from is taken as it is',
      { dateFrom: new Date(2026, 2, 9, 8, 0) },
      ['day-after-early', 'day-late'],
    ],
    [
      'unreadable bounds are ignored',
      { dateFrom: 'someday', dateTo: new Date(Number.NaN) },
      ['day-after-early', 'day-late', 'day-start', 'day-before-late'],
    ],
    [
      'a calendar date that names no day is ignored',
      { dateTo: '2026-02-31' },
      ['day-after-early', 'day-late', 'day-start', 'day-before-late'],
    ],
  ])('%s', (_, options, expected) => {
    expect(ids(queryEntries(all, options).entries)).toEqual(expected);
  });
});

describe('queryEntries search text', () => {
  const letter = entry({
    id: 'letter',
    title: 'Letter to Ana',
    body: '<p>The  <strong>Sea</strong>\nwas   calm</p>',
    topicIds: ['long-walks'],
    journalId: 'j-seaside',
  });
  const other = entry({ id: 'other', title: 'Groceries', moodIds: ['grateful'] });

  it.each([
    ['SEA WAS  calm', ['letter']],
    ['  letter to ', ['letter']],
    ['long-walks', ['letter']],
    ['j-seaside', ['letter']],
    ['grateful', ['other']],
    ['Grateful', ['other']],
    ['strong', []],
    ['', ['letter', 'other']],
  ])('%j finds %j', (text, expected) => {
    expect(ids(queryEntries([letter, other], { text }).entries)).toEqual(expected);
  });

  it('finds exactly what a plain scan finds, for pieces of every length', () => {
    const { entries } = generateJournal(300, 40, 11);
    entries[5]!.title = 'Café crème 😀 ÜBER';
    let seed = 3;
    const next = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
    const queries = ['é cr', 'über', '😀', 'e 😀', 'no such words'];
    for (let round = 0; round < 200; round += 1) {
      const text = entrySearchText(entries[Math.floor(next() * entries.length)]!);
      const start = Math.floor(next() * text.length);
      queries.push(text.slice(start, start + 1 + Math.floor(next() * 12)));
    }
    for (const text of queries) {
      const wanted = text.toLocaleLowerCase().replace(/\s+/g, ' ').trim();
      const expected = entries.filter((item) => entrySearchText(item).includes(wanted));
      expect(queryEntries(entries, { text, sort: 'oldest' }).total, text).toBe(expected.length);
    }
    expect(queryEntries(entries, { text: 'É CR' }).entries).toEqual([entries[5]]);
  });

  it('finds the same while typing forward and erasing as a plain scan', () => {
    const { entries } = generateJournal(300, 40, 13);
    const word = entrySearchText(entries[7]!).split(' ')[3]!;
    const typed = `${word} ${entrySearchText(entries[7]!).split(' ')[4]!}`;
    const steps: string[] = [];
    for (let length = 1; length <= typed.length; length += 1) steps.push(typed.slice(0, length));
    for (const text of [...steps, ...steps.reverse(), 'zz', '']) {
      const expected = entries.filter((item) => entrySearchText(item).includes(text.trim()));
      expect(ids(queryEntries(entries, { text, sort: 'oldest' }).entries), text).toEqual(
        ids(queryEntries([...entries], { sort: 'oldest' }).entries).filter((id) =>
          expected.some((item) => item.id === id),
        ),
      );
    }
  });

  it('answers a remembered or narrowed query exactly as a fresh one, across keys and filters', () => {
    const { entries } = generateJournal(400, 40, 17);
    const word = entrySearchText(entries[9]!).split(' ')[2]!;
    expect(entries.every((item) => entrySearchText(item).includes('e'))).toBe(true);
    const steps: QueryOptions[] = [
      {},
      // A text found in every entry, then narrowing from it.
      ...[1, 2, 3, 4].map((length) => ({ text: `e${word}`.slice(0, length) })),
      ...[1, 2, 3].map((length) => ({ text: word.slice(0, length) })),
      { text: word },
      { text: `${word} ` },
      { text: word, visibility: 'private' },
      { text: word.slice(0, 2), visibility: 'private' },
      { text: word.slice(0, 2), visibility: 'notPrivate', sort: 'title' },
      { text: word.slice(0, 2), journalId: 'j-work', sort: 'title' },
      { text: word.slice(0, 2) },
      { text: word.slice(0, 1) },
      { text: 'e' },
      {},
      { journalId: 'j-work' },
      { text: 'zzz' },
      { text: 'zzzz' },
      { text: 'e', limit: 5 },
      { text: 'e' },
    ];
    for (const step of steps) {
      // A copy of the list has an index of its own, with nothing remembered.
      const fresh = queryEntries([...entries], step);
      const answered = queryEntries(entries, step);
      const label = JSON.stringify(step);
      expect(ids(answered.entries), label).toEqual(ids(fresh.entries));
      expect(answered.total, label).toBe(fresh.total);
      expect(answered.counts, label).toEqual(fresh.counts);
    }
    // The screens rely on identity: what finds the same entries under the same filters is the
    // same result, so nothing is drawn again.
    expect(queryEntries(entries, { text: 'e' }).entries).toBe(queryEntries(entries).entries);
    const erased = queryEntries(entries, { text: word.slice(0, 2) });
    queryEntries(entries, { text: word.slice(0, 3) });
    expect(queryEntries(entries, { text: word.slice(0, 2) })).toBe(erased);
  });

  it('follows an entry replaced in the same list', () => {
    const list = [entry({ id: 'a', body: 'first words' }), entry({ id: 'b', body: 'other' })];
    expect(ids(queryEntries(list, { text: 'first' }).entries)).toEqual(['a']);
    list[1] = { ...list[1]!, body: 'first of all' };
    expect(ids(queryEntries(list, { text: 'first' }).entries)).toEqual(['a', 'b']);
    list.pop();
    expect(ids(queryEntries(list, { text: 'first' }).entries)).toEqual(['a']);
  });

  it('follows an entry changed in place', () => {
    const changing = entry({ body: 'first words' });
    expect(queryEntries([changing], { text: 'first' }).total).toBe(1);
    changing.body = 'second words';
    changing.moodIds.push('tender');
    expect(queryEntries([changing], { text: 'first' }).total).toBe(0);
    expect(queryEntries([changing], { text: 'tender' }).total).toBe(1);
  });
});

describe('queryEntries sort', () => {
  const a = entry({
    id: 'a',
    title: 'Apple',
    date: local(2026, 2, 2),
    updatedAt: local(2026, 2, 20),
  });
  const untitled = entry({
    id: 'untitled',
    title: '',
    date: local(2026, 2, 5),
    updatedAt: local(2026, 2, 6),
  });
  const zebra = entry({
    id: 'zebra',
    title: 'zebra',
    date: local(2026, 2, 3),
    updatedAt: local(2026, 2, 30),
  });
  const tie = entry({
    id: 'tie',
    title: 'apple',
    date: local(2026, 2, 5),
    updatedAt: local(2026, 2, 6),
  });
  const all = [a, untitled, zebra, tie];

  it.each<[QueryOptions['sort'], string[]]>([
    ['newest', ['untitled', 'tie', 'zebra', 'a']],
    [undefined, ['untitled', 'tie', 'zebra', 'a']],
    ['oldest', ['a', 'zebra', 'untitled', 'tie']],
    ['updatedNewest', ['zebra', 'a', 'untitled', 'tie']],
    ['title', ['tie', 'a', 'untitled', 'zebra']],
  ])('%s', (sort, expected) => {
    expect(ids(queryEntries(all, { sort }).entries)).toEqual(expected);
    expect(ids(all)).toEqual(['a', 'untitled', 'zebra', 'tie']);
  });

  it('sorts by the title of an entry replaced in the same list', () => {
    const list = [entry({ id: 'b', title: 'B' }), entry({ id: 'c', title: 'C' })];
    expect(ids(queryEntries(list, { sort: 'title' }).entries)).toEqual(['b', 'c']);
    list[1] = { ...list[1]!, title: 'A' };
    expect(ids(queryEntries(list, { sort: 'title' }).entries)).toEqual(['c', 'b']);
  });
});
