import fc from 'fast-check';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64 } from './base64';
import { fileJson, fileJsonPieces } from './file-json';
import { parseJsonInSlices } from './sliced-json';

describe('writing a file a slice at a time', () => {
  it('gives exactly the text of writing it at once', async () => {
    // A clock that hands back the thread after every piece, the worst case.
    const clock = { due: () => true, pause: () => Promise.resolve() };
    await fc.assert(
      fc.asyncProperty(
        fc.jsonValue({ maxDepth: 6 }),
        fc.dictionary(fc.string(), fc.option(fc.string(), { nil: undefined })),
        async (value, sparse) => {
          // Members JSON cannot hold: undefined is left out of objects and is null in arrays.
          const document = { value, sparse, list: [undefined, sparse, [[]], {}] };
          expect((await fileJsonPieces(document, clock)).join('')).toBe(fileJson(document));
        },
      ),
      { numRuns: 300 },
    );
  });
});

describe('base64', () => {
  const check = async (bytes: Uint8Array) => {
    const text = await bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString('base64'));
    const back = await base64ToBytes(text);
    expect(back && Buffer.from(back).equals(Buffer.from(bytes))).toBe(true);
  };

  it('round-trips any bytes in the standard alphabet with its fill', async () => {
    await fc.assert(fc.asyncProperty(fc.uint8Array({ maxLength: 64 }), check), { numRuns: 200 });
  });

  it.each([98_303, 98_304, 98_305, 196_609])(
    'round-trips %i bytes, across the slices it is written in',
    async (length) => {
      const bytes = new Uint8Array(length);
      for (let index = 0; index < length; index += 1) bytes[index] = (index * 7919 + 13) % 251;
      await check(bytes);
    },
  );

  it.each([['QUJD!'], ['QUJ'], ['QU=D'], ['QUJDRA=']])('refuses %s', async (text) => {
    expect(await base64ToBytes(text)).toBeUndefined();
  });

  describe("with the engine's own reader, which passes over white space", () => {
    const engine = Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array };
    beforeEach(() => {
      engine.fromBase64 = (text) => {
        if (/[^A-Za-z0-9+/=\s]/.test(text) || /=[^=\s]/.test(text)) throw new SyntaxError('bad');
        return new Uint8Array(Buffer.from(text.replace(/\s/g, ''), 'base64'));
      };
    });
    afterEach(() => delete engine.fromBase64);

    it.each([1_572_863, 1_572_864, 1_572_865, 3_145_730])(
      'round-trips %i bytes, across the slices it is read in',
      async (length) => {
        const bytes = new Uint8Array(length);
        for (let index = 0; index < length; index += 1) bytes[index] = (index * 7919 + 13) % 251;
        await check(bytes);
      },
    );

    it('refuses white space, and a fill before the end of a later slice', async () => {
      expect(await base64ToBytes('QUJD RA=')).toBeUndefined();
      const cut = `${'QUJD'.repeat((1 << 19) - 1)}QQ==${'QUJD'.repeat(4)}`;
      expect(await base64ToBytes(cut)).toBeUndefined();
    });
  });
});

describe('reading a large file a slice at a time', () => {
  const clock = { due: () => true, pause: () => Promise.resolve() };
  const spaced = (text: string, space: string) =>
    text.replace(/([,:[\]{}])/g, (mark) => `${space}${mark}${space}`);

  it('gives exactly what JSON.parse gives, at any depth of reading', async () => {
    await fc.assert(
      fc.asyncProperty(
        fc.jsonValue({ maxDepth: 5 }),
        fc.constantFrom('', ' ', '\n\t', '\r\n  '),
        fc.integer({ min: 0, max: 4 }),
        async (value, space, depth) => {
          // Spaces are only added outside strings when no string holds a mark.
          const compact = JSON.stringify(value);
          const text = /"[^"]*[,:[\]{}][^"]*"/.test(compact) ? compact : spaced(compact, space);
          expect(await parseJsonInSlices(text, clock, depth)).toEqual(JSON.parse(text));
        },
      ),
      { numRuns: 300 },
    );
  });

  it.each([
    '',
    '{"a":1,}',
    '[1 2]',
    '{"a" 1}',
    '[1]x',
    '{"a":[}',
    '["\\"]',
    '[1\u00a0]',
    '{"data":{"entries":[{"id":"e-1"},{"id":tru}]}}',
  ])('fails on %j with the reader message', async (text) => {
    let message = '';
    try {
      JSON.parse(text);
    } catch (error) {
      message = (error as Error).message;
    }
    await expect(parseJsonInSlices(text, clock)).rejects.toThrow(message);
  });

  it('keeps a member named __proto__ as JSON.parse does', async () => {
    const text = '{"__proto__":{"polluted":true},"a":[{"__proto__":1}]}';
    const value = (await parseJsonInSlices(text, clock)) as Record<string, unknown>;
    expect(Object.getPrototypeOf(value)).toBe(Object.prototype);
    expect(value).toEqual(JSON.parse(text));
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});
