import { describe, expect, it } from 'vitest';
import { sameJson } from './journal-data';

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
