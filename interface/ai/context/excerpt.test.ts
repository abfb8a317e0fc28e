import { describe, expect, it } from 'vitest';
import { excerpt } from './excerpt';

// 2000 characters of ten-character words: spaces sit at 9, 19, 29 ... and the last word has no
// space after it.
function wordsWith(term: string, at: number): string {
  const body = `${'abcdefghi '.repeat(200).slice(0, 1999)}j`;
  return body.slice(0, at) + term + body.slice(at + term.length);
}

describe('excerpt', () => {
  it('cuts a window around the first match at spaces, with markers where text was left out', () => {
    const body = wordsWith('zebraxxxx', 500);
    // Window 185..1085: the start moves past the space at 189, the end back to the space at 1079.
    const cut = excerpt(body, ['zebra'], 900);
    expect(cut).toBe(`...${body.slice(190, 1079)}...`);
    expect(cut).toHaveLength(895);
    expect(cut).toContain('zebraxxxx');
  });

  it('runs to the end of the body with no closing marker when the window reaches it', () => {
    const body = wordsWith('zebraxxxx', 1500);
    const cut = excerpt(body, ['zebra'], 900);
    expect(cut).toBe(`...${body.slice(1190)}`);
    expect(cut.endsWith('abcdefghij')).toBe(true);
  });

  it.each([
    ['no limit', 'a short body', [], 0, ''],
    ['a body that fits', 'a short body', [], 12, 'a short body'],
    ['no match starts at the beginning', 'one two three four', ['zzz'], 9, 'one two...'],
    [
      'the earliest of several terms',
      'aaa bbb ccc ddd eee fff',
      ['fff', 'bbb'],
      11,
      '...bbb ccc...',
    ],
    ['no space to cut at', 'abcdefghijklmnop', [], 5, 'abcde...'],
  ])('%s', (_name, body, terms, limit, expected) => {
    expect(excerpt(body, terms, limit)).toBe(expected);
  });

  it('gives nothing rather than markers around nothing', () => {
    // The window holds no space to cut back to after the start moved past its only space.
    expect(excerpt('xxxxxxxxxxxxxxxxxxxx abcdefghijklmnopqrstuvwxyz', ['qrs'], 10)).toBe('');
  });
});
