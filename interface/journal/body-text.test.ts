import { describe, expect, it } from 'vitest';
import { appendParagraph, bodyExcerpt, bodyHasContent, plainTextFromBody } from './body-text';

describe('plainTextFromBody', () => {
  it.each([
    ['', ''],
    ['<p>Hello</p><img src="a.jpg" alt="Sunset">', 'Hello\n[Image: Sunset]'],
    ["<p>Hello</p><img src='a.jpg' title='At dusk'>", 'Hello\n[Image: At dusk]'],
    ['<p>Hello</p><img src=a.jpg alt=Sunset>', 'Hello\n[Image: Sunset]'],
    ['<p>Hello</p><img src="a.jpg" alt="  " title="Fallback">', 'Hello\n[Image: Fallback]'],
    ['<p>Hello</p><img src="a.jpg">', 'Hello\n[Image]'],
    ['<img alt="Tom &amp;amp; Jerry &lt;b&gt;" src="x">', '[Image: Tom &amp; Jerry <b>]'],
    ['<img data-alt="no" alt="a > b" src="x">', '[Image: a > b]'],
    ['<p>a</p><p></p><p></p><p>b</p>', 'a\n\nb'],
    ['<p>one<br>two<br/>three</p><hr><p>four</p>', 'one\ntwo\nthree\n\nfour'],
    ['<ul><li>milk</li><li>bread</li></ul>', '- milk\n- bread'],
    ['<h2>Title</h2><blockquote><p>quoted</p></blockquote>', 'Title\nquoted'],
    ['<p>a <strong>bold</strong> <em>move</em></p>', 'a bold move'],
    ['<p>x</p><script>alert(1)</script><style>p{}</style><p>y</p>', 'x\ny'],
    [
      '<p>Watch</p><video src="v.mp4"><p>fallback text</p></video><p>end</p>',
      'Watch\n[Image]\nend',
    ],
    ['<p>a</p><iframe src="x"/><embed src="y"><p>b</p>', 'a\n[Image]\n[Image]\nb'],
    ['&#x1F600; &#128512; &#x110000; &#1114112; &#65;', '😀 😀 &#x110000; &#1114112; A'],
    ['&amp;lt; &apos;&gt;&LT;&quot;', '&lt; \'><"'],
    [
      'a&nbsp;b &rsquo;s&lsquo; &ldquo;q&rdquo; x&mdash;y&ndash;z &hellip;',
      'a b \'s\' "q" x-y-z &hellip;',
    ],
    ['  plain   text\twith\r\nwindows\r\n\r\n\r\n\r\nlines  ', 'plain text with\nwindows\n\nlines'],
    ['I <3 you & a < b', 'I <3 you & a < b'],
    ['<!-- note --><p>kept</p>', 'kept'],
  ])('%j → %j', (body, expected) => {
    expect(plainTextFromBody(body)).toBe(expected);
  });

  it('uses the caller’s label, or drops every image and media element without one', () => {
    const body = '<p>a</p><img src="x"><img alt="Sunset" src="y"><audio src="z"></audio><p>b</p>';
    expect(plainTextFromBody(body, '[Image included, not readable as text]')).toBe(
      'a\n[Image included, not readable as text]\n[Image: Sunset]\n[Image included, not readable as text]\nb',
    );
    expect(plainTextFromBody(body, null)).toBe('a\nb');
    expect(plainTextFromBody(body, '')).toBe('a\nb');
  });
});

describe('bodyExcerpt', () => {
  it('keeps 110 characters whole and cuts 111 to 107 plus "..."', () => {
    const exact = 'a'.repeat(110);
    expect(bodyExcerpt(`<p>${exact}</p>`)).toBe(exact);
    const long = 'b'.repeat(111);
    expect(bodyExcerpt(long)).toBe(`${'b'.repeat(107)}...`);
    expect(bodyExcerpt(long, 180)).toBe(long);
  });

  it('trims the cut before the dots', () => {
    expect(bodyExcerpt(`${'word '.repeat(30)}`, 13)).toBe('word word...');
  });
});

describe('bodyHasContent', () => {
  it.each([
    ['', false],
    ['<p></p>', false],
    ['<p> &nbsp; </p><p><br></p>', false],
    ['<p>x</p>', true],
    ['plain', true],
    ['<p><img src="data:image/jpeg;base64,AAAA"></p>', true],
    ['<iframe src="x"></iframe>', true],
  ])('%j → %s', (body, expected) => {
    expect(bodyHasContent(body)).toBe(expected);
  });
});

describe('appendParagraph', () => {
  it.each([
    ['<p>Hello</p>', 'a & b', '<p>Hello</p>\n<p>a &amp; b</p>'],
    ['  <p>Hello</p>\n', ' <i> "x"\nnext ', '<p>Hello</p>\n<p>&lt;i&gt; &quot;x&quot;<br>next</p>'],
    ['<p></p>', 'fresh', '<p>fresh</p>'],
    ['Plain body  \n', 'added', 'Plain body\n\nadded'],
    ['', 'added', 'added'],
    ['<p>Hello</p>', '   ', '<p>Hello</p>'],
    ['I <3 you', 'more', 'I <3 you\n\nmore'],
  ])('%j + %j → %j', (body, text, expected) => {
    expect(appendParagraph(body, text)).toBe(expected);
  });
});
