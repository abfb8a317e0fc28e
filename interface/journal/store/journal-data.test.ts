// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { readJournalData, sameJson } from './journal-data';

describe('sameJson', () => {
  // The answer must match comparing the JSON texts: a wrong "same" would leave a repair unsaved.
  it.each([
    [
      { a: 1, b: [1, 'x', null] },
      { a: 1, b: [1, 'x', null] },
    ],
    [
      { a: 1, b: 2 },
      { b: 2, a: 1 },
    ],
    [{ a: 1, b: undefined }, { a: 1 }],
    [{ a: undefined }, {}],
    [
      [undefined, 1],
      [null, 1],
    ],
    [{ a: [] }, { a: {} }],
    [{ a: '1' }, { a: 1 }],
    [{ a: { b: { c: true } } }, { a: { b: { c: false } } }],
    [
      [1, 2],
      [1, 2, 3],
    ],
    [{ a: 1 }, { a: 1, b: 0 }],
    [null, {}],
  ])('%j and %j', (a, b) => {
    expect(sameJson(a, b)).toBe(JSON.stringify(a) === JSON.stringify(b));
  });
});

describe('reading the stored lists', () => {
  const sample = { id: 'e-sample', title: 'Sample', date: '2026-01-01T00:00:00.000Z' };
  it.each([
    { name: 'nothing stored', text: null, samples: true, keep: false },
    { name: 'an empty list', text: '[]', samples: false, keep: true },
    { name: 'a list that does not parse', text: '[{"id":"e-1","ti', samples: false, keep: true },
  ])('$name: samples only for a first start, nothing written over a stored text', (row) => {
    localStorage.clear();
    if (row.text !== null) localStorage.setItem('norv.entries.v1', row.text);
    const { lists, stored } = readJournalData([sample as never]);
    expect(lists.entries.map((entry) => entry.id)).toEqual(row.samples ? ['e-sample'] : []);
    expect(stored.entries).toBe(row.keep);
  });
});
