import { describe, expect, it } from 'vitest';
import { createId, slugify } from './ids';
import { labelFromId, moodFor } from './vocabulary';

describe('slugs and labels', () => {
  it.each([
    ['Long walks', 'long-walks'],
    ['  Calm!  ', 'calm'],
    ['--Café  au lait--', 'caf-au-lait'],
    ['!!!', ''],
    ['Year 2026', 'year-2026'],
  ])('%j → %j', (label, slug) => {
    expect(slugify(label)).toBe(slug);
  });

  it('labels custom ids from their pieces', () => {
    expect(labelFromId('long-walks')).toBe('Long Walks');
    expect(labelFromId('-a--b-')).toBe('A B');
    expect(moodFor('long-walks')).toEqual({
      id: 'long-walks',
      label: 'Long Walks',
      color: 'oklch(0.80 0.03 285)',
    });
    expect(moodFor('calm').label).toBe('Calm');
  });
});

describe('createId', () => {
  it('prefixes a UUID, or the time and six random characters without a UUID source', () => {
    expect(createId('e')).toMatch(
      /^e-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/,
    );
    const crypto = globalThis.crypto;
    Object.defineProperty(globalThis, 'crypto', { value: undefined, configurable: true });
    try {
      expect(createId('draft')).toMatch(/^draft-[0-9a-z]+-[0-9a-z]{6}$/);
    } finally {
      Object.defineProperty(globalThis, 'crypto', { value: crypto, configurable: true });
    }
  });
});
