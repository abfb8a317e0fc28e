import { describe, expect, it, vi } from 'vitest';
import { generateJournal } from './bench/generate-journal';
import { queryEntries } from './query';
import { entrySearchText } from './search';
import { prepareSearch, searchIsReady } from './search-index';

describe('prepareSearch', () => {
  it('works in tasks of its own, then searches find what a plain scan finds', async () => {
    // Timers interleave with the slices in the order they were queued, in Node as in a page.
    vi.stubGlobal('MessageChannel', undefined);
    const { entries } = generateJournal(3000, 60, 21);
    expect(searchIsReady(entries)).toBe(false);
    // Other tasks keep running while the list is being prepared.
    let otherTasks = 0;
    let preparing = true;
    const other = () => {
      otherTasks += 1;
      if (preparing) setTimeout(other, 0);
    };
    setTimeout(other, 0);
    const done = prepareSearch(entries);
    expect(prepareSearch(entries)).toBe(done);
    await done;
    preparing = false;
    vi.unstubAllGlobals();
    expect(otherTasks).toBeGreaterThan(1);
    expect(searchIsReady(entries)).toBe(true);
    const word = entrySearchText(entries[42]!).split(' ')[5]!;
    const expected = entries.filter((item) => entrySearchText(item).includes(word));
    expect(queryEntries(entries, { text: word, sort: 'oldest' }).total).toBe(expected.length);
  });

  it('readies a list that differs from a prepared one by a few entries at once, not a new one', async () => {
    const { entries } = generateJournal(600, 20, 5);
    await prepareSearch(entries);
    const edited = entries.map((item, at) =>
      at % 100 === 0 ? { ...item, title: 'Changed' } : item,
    );
    expect(searchIsReady(edited)).toBe(true);
    expect(queryEntries(edited, { text: 'changed' }).total).toBe(6);
    const copied = entries.map((item) => ({ ...item }));
    expect(searchIsReady(copied)).toBe(false);
    await prepareSearch(copied);
    expect(searchIsReady(copied)).toBe(true);
  });
});
