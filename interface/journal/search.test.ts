import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { plainTextFromBody } from './body-text';
import { entrySearchText, normaliseSearchText, searchExcerpt } from './search';
import { entry } from './testing/fixtures';

describe('normaliseSearchText', () => {
  it('lower-cases, folds white space and trims', () => {
    expect(normaliseSearchText('  Quiet\n\tMORNING  walk ')).toBe('quiet morning walk');
    expect(normaliseSearchText('a\nb\u00a0c\td e')).toBe('a b c d e');
  });
});

describe('entrySearchText', () => {
  // What a search matches, by definition: title, the body's plain text, the ids, folded.
  const byDefinition = (fields: Parameters<typeof entry>[0] & { body: string }) => {
    const { title = '', body, moodIds = [], topicIds = [], journalId = 'everyday' } = fields;
    return normaliseSearchText(
      [title, plainTextFromBody(body), ...moodIds, ...topicIds, journalId].join(' '),
    );
  };
  const pieces = [
    '<p>',
    '</p>',
    '<br>',
    '<hr/>',
    '<ul><li>',
    '</li>',
    '<h2 class="x">',
    '</h2>',
    '<strong>',
    '</strong>',
    '<img src="a.jpg" alt="Sea wall">',
    '<img src=b>',
    '<video src="v"><p>inside</p></video>',
    '<script>hidden()</script>',
    '<!-- note -->',
    '&amp;',
    '&nbsp;',
    '&#10;',
    '&rsquo;',
    '&bogus;',
    ' ',
    '  ',
    '\t',
    '\r\n',
    '\n\n\n',
    '\u00a0',
    'Quiet',
    'harbour',
    'İstanbul',
    '😀',
    'a < b',
  ];

  it('folds the same words as the plain text of the body, whatever the markup', () => {
    fc.assert(
      fc.property(
        fc.array(fc.constantFrom(...pieces), { maxLength: 40 }),
        fc.constantFrom('', 'Title', '  Spaced   title '),
        (parts, title) => {
          const fields = { title, body: parts.join(''), moodIds: ['calm'], topicIds: ['rest'] };
          expect(entrySearchText(entry(fields))).toBe(byDefinition(fields));
        },
      ),
      { numRuns: 400 },
    );
  });
});

describe('searchExcerpt', () => {
  const filler = (word: string, count: number) =>
    Array.from({ length: count }, () => word).join(' ');

  it('cuts 80 characters either side of the first match, with dots where it cut', () => {
    const body = `${'a'.repeat(100)} needle ${'b'.repeat(100)}`;
    expect(searchExcerpt(entry({ body }), 'NEEDLE')).toBe(
      `...${'a'.repeat(79)} needle ${'b'.repeat(79)}...`,
    );
  });

  it('cuts around the match in the original text, even after folded white space', () => {
    // Each blank line folds to one space in the searched text: the cut must not drift with them.
    const body = `${'<p>x</p><p></p>'.repeat(5)}<p>The  Key is here, and then more words follow</p>`;
    expect(searchExcerpt(entry({ body }), 'the key', 4)).toBe('...x\n\nThe Key is...');
  });

  it('shows the start of a body that holds the match near its edges without dots', () => {
    expect(searchExcerpt(entry({ body: '<p>Short note about rain.</p>' }), 'note')).toBe(
      'Short note about rain.',
    );
  });

  it('falls back to the first 160 characters without a search text or a match in the body', () => {
    const body = filler('word', 60);
    const start = `${body.slice(0, 157).trim()}...`;
    expect(searchExcerpt(entry({ body }), '')).toBe(start);
    expect(searchExcerpt(entry({ body, title: 'Garden' }), 'garden')).toBe(start);
  });

  it.each([
    ['signs that patterns would read', '<p>Costs $5 (or c++ a.b) [x]?</p>', '$5 (or c++ a.b) [x]?'],
    ['a dot that is only a dot', '<p>axb a.b</p>', 'a.b'],
    ['runs of spaces and tabs', '<p>one \t  two</p>', 'one two'],
    ['a letter whose lower case is longer', '<p>İstanbul nights</p>', 'nights'],
    ['after a letter whose lower case is longer', '<p>İİİ then words</p>', 'then'],
    ['a character outside the basic plane', '<p>so 😀 happy</p>', '😀 happy'],
  ])('matches %s exactly', (_, body, text) => {
    const excerpt = searchExcerpt(entry({ body }), text, 1);
    expect(excerpt.replace(/^\.\.\.|\.\.\.$/g, '').replace(/\s+/g, ' ')).toContain(text);
  });

  it('cuts after the match where lower case changes lengths', () => {
    expect(searchExcerpt(entry({ body: '<p>İİİİ then more words</p>' }), 'then', 2)).toBe(
      '...İ then m...',
    );
  });

  it('finds a match that spans a line break in the original', () => {
    expect(searchExcerpt(entry({ body: '<p>alpha</p><p>beta</p>' }), 'alpha beta', 2)).toBe(
      'alpha\nbeta',
    );
  });
});
