import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { isoFromStored } from './dates';

describe('isoFromStored', () => {
  // What a stored time means: the instant the text parses to, written in ISO form.
  const byParsing = (text: string) => {
    const time = Date.parse(text);
    return Number.isNaN(time) ? undefined : new Date(time).toISOString();
  };
  const digits = (width: number, max: number) =>
    fc.integer({ min: 0, max }).map((value) => String(value).padStart(width, '0'));

  it('gives every text in the stored form what parsing it gives, in range or not', () => {
    fc.assert(
      fc.property(
        fc.tuple(
          digits(4, 9999),
          digits(2, 14),
          digits(2, 32),
          digits(2, 25),
          digits(2, 61),
          digits(2, 61),
          digits(3, 999),
        ),
        ([year, month, day, hour, minute, second, ms]) => {
          const text = `${year}-${month}-${day}T${hour}:${minute}:${second}.${ms}Z`;
          expect(isoFromStored(text)).toBe(byParsing(text));
        },
      ),
      { numRuns: 3000 },
    );
  });

  it.each([
    ['2026-02-29T10:00:00.000Z'],
    ['2024-02-29T23:59:59.999Z'],
    ['2026-03-09T09:00:00Z'],
    ['2026-03-09T09:00:00.000+02:00'],
    [' 2026-03-09T09:00:00.000Z'],
    ['March 9, 2026'],
    ['not a time'],
    [''],
  ])('reads %j as parsing does', (text) => {
    expect(isoFromStored(text)).toBe(byParsing(text));
  });

  it('reads only texts', () => {
    expect(isoFromStored(1_773_046_800_000)).toBeUndefined();
    expect(isoFromStored(null)).toBeUndefined();
  });
});
