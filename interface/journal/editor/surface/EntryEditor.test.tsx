import '../testing/jsdom-layout';
import type { Editor } from '@tiptap/core';
import { act, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EntryEditor } from './EntryEditor';
import { returningClass, typingClass } from './typing-mark';

afterEach(() => vi.useRealTimers());

function mount(value: string) {
  const onChange = vi.fn();
  let editor: Editor | null = null;
  const onEditor = (instance: Editor | null) => (editor = instance);
  const view = render(<EntryEditor value={value} onChange={onChange} onEditor={onEditor} />);
  const text = () => view.container.querySelector<HTMLElement>('.quenby-editor__text')!;
  const show = (next: string, readOnly = false) =>
    view.rerender(
      <EntryEditor value={next} onChange={onChange} onEditor={onEditor} readOnly={readOnly} />,
    );
  return { ...view, onChange, text, show, editor: () => editor!, html: () => editor!.getHTML() };
}

const rel = 'noopener noreferrer nofollow';

describe('the body the editor holds', () => {
  it('names a picture without a description for a screen reader, only on the screen', () => {
    const body =
      '<img src="data:image/jpeg;base64,AAAA" alt="Quay"><img src="data:image/jpeg;base64,BBBB">';
    const { container, html } = mount(body);
    const names = Array.from(container.querySelectorAll('img'), (img) => [
      img.getAttribute('alt'),
      img.getAttribute('aria-label'),
    ]);
    expect(names).toEqual([
      ['Quay', null],
      [null, 'Image'],
    ]);
    expect(html()).not.toContain('aria-label');
  });

  it.each([
    ['an empty body', '', '<p></p>'],
    [
      'plain text, with paragraphs at blank lines and line breaks inside them',
      'Rain & wind\non the <roof>\n\n\n  Then quiet.\r\n\r\nEnd',
      '<p>Rain &amp; wind<br>on the &lt;roof&gt;</p><p>Then quiet.</p><p>End</p>',
    ],
    [
      'every block of the subset',
      '<h1>A</h1><h2>B</h2><h3>C</h3><h6>D</h6><blockquote><p>q</p></blockquote><ul><li><p>u</p></li></ul><ol><li><p>o</p></li></ol><hr><pre><code>x = 1</code></pre><p>a<br>b</p>',
      '<h1>A</h1><h2>B</h2><h3>C</h3><h6>D</h6><blockquote><p>q</p></blockquote><ul><li><p>u</p></li></ul><ol><li><p>o</p></li></ol><hr><pre><code>x = 1</code></pre><p>a<br>b</p>',
    ],
    [
      'every inline style of the subset',
      '<p><strong>b</strong><em>i</em><u>u</u><s>s</s><code>c</code></p>',
      '<p><strong>b</strong><em>i</em><u>u</u><s>s</s><code>c</code></p>',
    ],
    [
      'links, always opening outside with the fixed rel',
      '<p><a href="https://example.org/a" target="_self" rel="opener" class="x" title="t">site</a></p>',
      `<p><a target="_blank" rel="${rel}" href="https://example.org/a">site</a></p>`,
    ],
    [
      'a picture with its attributes, drawn with the editor class',
      '<img src="data:image/jpeg;base64,AAAA" alt="Sunset" title="Evening" width="640" height="480" style="x" onload="y()">',
      '<img class="quenby-editor-image" src="data:image/jpeg;base64,AAAA" alt="Sunset" title="Evening" width="640" height="480">',
    ],
    [
      'extra attributes of code blocks and numbered lists',
      '<pre class="p"><code class="language-js">let a</code></pre><ol type="a" start="3"><li><p>x</p></li></ol>',
      '<pre><code>let a</code></pre><ol start="3"><li><p>x</p></li></ol>',
    ],
  ])('loads %s', (_, body, html) => {
    const { html: current } = mount(body);
    expect(current()).toBe(html);
  });

  it('keeps a crafted body inert: no script, no handler, no script link, no foreign element', () => {
    const crafted =
      '<p onclick="window.__ran = 1">Hello <a href="javascript:window.__ran = 2">there</a>' +
      '<a href=" JaVaScRiPt:window.__ran = 3">again</a></p>' +
      '<script>window.__ran = 4</script><img src="x" onerror="window.__ran = 5">' +
      '<iframe src="https://example.org"></iframe><style>p { color: red }</style>' +
      '<div style="position:fixed">in a div</div><object data="x"></object>' +
      '<svg><script>window.__ran = 6</script></svg><form><input value="typed"></form>';
    const { html, container } = mount(crafted);
    expect(html()).toBe(
      `<p>Hello thereagain</p><img class="quenby-editor-image" src="x"><p>in a div</p>`,
    );
    const page = container.ownerDocument;
    expect(page.querySelectorAll('script, iframe, object, svg, form, input')).toHaveLength(0);
    expect(page.querySelectorAll('[onclick], [onerror], [style*="fixed"]')).toHaveLength(0);
    // The one style element is the editor's own base sheet.
    expect([...page.querySelectorAll('style')].map((style) => style.textContent)).not.toContain(
      'p { color: red }',
    );
    expect(page.querySelectorAll('a')).toHaveLength(0);
    expect((window as { __ran?: number }).__ran).toBeUndefined();
  });
});

describe('keeping in step with the value', () => {
  it('shows a new value without reporting a change, and applies the read-only switch', () => {
    const view = mount('<p>first</p>');
    view.show('<p>restored draft</p>', true);
    expect(view.html()).toBe('<p>restored draft</p>');
    expect(view.text().getAttribute('contenteditable')).toBe('false');
    view.show('');
    // An empty value never clears what is there.
    expect(view.html()).toBe('<p>restored draft</p>');
    expect(view.text().getAttribute('contenteditable')).toBe('true');
    expect(view.onChange).not.toHaveBeenCalled();
  });

  it('never replaces the text while it has the focus', () => {
    const view = mount('<p>typing</p>');
    act(() => view.text().focus());
    expect(view.editor().isFocused).toBe(true);
    view.show('<p>from elsewhere</p>');
    expect(view.html()).toBe('<p>typing</p>');
  });

  it('reports every edit as the document HTML', () => {
    const view = mount('<p>one</p>');
    act(() => {
      view.editor().commands.insertContentAt(view.editor().state.doc.content.size, '<p>two</p>');
    });
    expect(view.onChange).toHaveBeenLastCalledWith('<p>one</p><p>two</p>');
  });

  it('reports the whole document after edits inside, between and around unchanged blocks', () => {
    const view = mount(
      '<h2>Harbour</h2><p>The <strong>boats</strong> were in.</p>' +
        '<img src="data:image/jpeg;base64,AAAA" alt="Quay"><ul><li><p>rope</p></li></ul><p>End</p>',
    );
    const editor = view.editor();
    // Where a piece of text starts in the current document.
    const at = (text: string) => {
      let found = -1;
      editor.state.doc.descendants((node, pos) => {
        const index = node.isText ? node.text!.indexOf(text) : -1;
        if (found < 0 && index >= 0) found = pos + index;
      });
      return found;
    };
    const edits: Array<[string, () => void]> = [
      ['typing inside a paragraph', () => editor.commands.insertContentAt(at('boats'), 'small ')],
      ['typing inside a list item', () => editor.commands.insertContentAt(at('rope'), 'tarred ')],
      [
        'marking a word',
        () =>
          editor
            .chain()
            .setTextSelection({ from: at('Harbour'), to: at('bour') })
            .setBold()
            .run(),
      ],
      [
        'adding a block at the end',
        () => editor.commands.insertContentAt(editor.state.doc.content.size, '<hr>'),
      ],
      ['removing a block', () => editor.commands.deleteRange({ from: 0, to: 9 })],
      ['undoing the removal', () => editor.commands.undo()],
      ['emptying the document', () => editor.commands.clearContent(true)],
      ['undoing that', () => editor.commands.undo()],
    ];
    for (const [what, edit] of edits) {
      act(() => void edit());
      expect(view.onChange.mock.lastCall?.[0], what).toBe(editor.getHTML());
    }
    expect(editor.getHTML()).toBe(
      '<h2><strong>Har</strong>bour</h2><p>The small <strong>boats</strong> were in.</p>' +
        '<img class="quenby-editor-image" src="data:image/jpeg;base64,AAAA" alt="Quay">' +
        '<ul><li><p>tarred rope</p></li></ul><p>End</p><hr>',
    );
  });
});

describe('the typing mark', () => {
  it('hides the caret from the first key press until 420 ms after the last one', () => {
    vi.useFakeTimers();
    const view = mount('<p>x</p>');
    const box = view.container.querySelector('.quenby-editor')!;
    fireEvent.keyDown(view.text(), { key: 'a' });
    expect(box.classList.contains(typingClass)).toBe(true);
    act(() => vi.advanceTimersByTime(300));
    fireEvent.keyDown(view.text(), { key: 'b' });
    act(() => vi.advanceTimersByTime(419));
    expect(box.classList.contains(typingClass)).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(box.classList.contains(typingClass)).toBe(false);
    // It fades back in over 0.14 s: half strength first; a key press meanwhile hides it again.
    expect(box.classList.contains(returningClass)).toBe(true);
    act(() => vi.advanceTimersByTime(100));
    fireEvent.keyDown(view.text(), { key: 'c' });
    expect([...box.classList].filter((name) => name.startsWith('quenby-editor-'))).toEqual([
      typingClass,
    ]);
    act(() => vi.advanceTimersByTime(420 + 139));
    expect(box.classList.contains(returningClass)).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(box.classList.contains(returningClass)).toBe(false);
    expect(vi.getTimerCount()).toBe(0);
  });
});
