import { describe, expect, it } from 'vitest';
import { insertText, removeLastCharacter, textChange } from './quiet-text';

describe('quiet text rules', () => {
  it.each([
    {
      name: 'a single line turns breaks into spaces',
      text: 'a\r\nb\nc',
      multiline: false,
      want: '>a b c',
    },
    {
      name: 'many lines keep breaks, as line feeds',
      text: 'a\r\nb\rc',
      multiline: true,
      want: '>a\nb\nc',
    },
  ])('insertText: $name', ({ text, multiline, want }) => {
    expect(insertText('>', text, { multiline })).toBe(want);
  });

  it.each([
    { before: 'ab', after: 'abc', kept: 'ab', added: 'c' },
    { before: 'ab', after: 'a', kept: 'a', added: '' },
    { before: 'old', after: 'new', kept: '', added: 'new' },
    // 😀 and 😃 share their first unit: the change starts at the whole character.
    { before: 'a😀', after: 'a😃', kept: 'a', added: '😃' },
  ])('textChange $before -> $after', ({ before, after, kept, added }) => {
    expect(textChange(before, after)).toEqual({ kept, added });
  });

  it.each([
    ['e\u0301', ''],
    ['a👩‍👩‍👧', 'a'],
    ['', ''],
  ])('removeLastCharacter(%j) takes the whole last character', (value, want) => {
    expect(removeLastCharacter(value)).toBe(want);
  });
});
