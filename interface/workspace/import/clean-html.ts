// Imported HTML, cleaned to what an entry body may hold: paragraphs, headings, quotes, lists,
// rules, code blocks, line breaks, the inline styles, links and picture blocks. Anything else is
// unwrapped to its text; nothing from outside (scripts, handlers, styles, unknown attributes)
// survives. Pictures become blocks of their own, as the editor keeps them.

export const editorImageClass = 'quenby-editor-image';

const blockTags = new Set([
  'p',
  'h1',
  'h2',
  'h3',
  'h4',
  'h5',
  'h6',
  'blockquote',
  'ul',
  'ol',
  'pre',
  'hr',
]);
const inlineTags: Record<string, string> = {
  strong: 'strong',
  b: 'strong',
  em: 'em',
  i: 'em',
  u: 'u',
  ins: 'u',
  s: 's',
  del: 's',
  strike: 's',
  code: 'code',
};
const rowTags = new Set(['tr', 'dt', 'dd', 'figcaption', 'caption']);
const cellTags = new Set(['td', 'th']);

/** Addresses a link may have: none that can run script or reach into the app. */
export function isSafeLink(href: string): boolean {
  return /^(https?:|mailto:)/i.test(href.trim());
}

/** Pictures keep only sources that are data of an image or a picture the import took in. */
export type PictureSourceTest = (src: string) => boolean;

const isDataPicture: PictureSourceTest = (src) => /^data:image\//i.test(src);

function escapeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function escapeAttribute(text: string): string {
  return escapeText(text).replace(/"/g, '&quot;');
}

class Writer {
  private blocks: string[] = [];
  /** The open paragraph's inline content, when one is open. */
  private inline: string | null = null;

  constructor(private readonly pictureSource: PictureSourceTest) {}

  html(): string {
    this.closeParagraph();
    return this.blocks.join('');
  }

  private closeParagraph(): void {
    if (this.inline !== null) this.push('p', this.inline);
    this.inline = null;
  }

  /** A paragraph or heading, without the line breaks and spaces at its ends; none when empty. */
  private push(tag: string, inline: string): void {
    const tidy = inline
      .replace(/<br>\n/g, '<br>')
      .replace(/\n/g, ' ')
      .replace(/^(?:\s|<br>)+|(?:\s|<br>)+$/g, '');
    if (tidy !== '') this.blocks.push(`<${tag}>${tidy}</${tag}>`);
  }

  /** The children of a block, written as blocks (loose text gathers into paragraphs). */
  blocksOf(node: Node): void {
    for (const child of Array.from(node.childNodes)) this.block(child);
  }

  private block(node: Node): void {
    if (node.nodeType === 3) {
      const text = (node.textContent ?? '').replace(/[ \t]*\r?\n[ \t]*/g, '\n');
      if (this.inline === null && text.trim() === '') return;
      this.inline = (this.inline ?? '') + escapeText(text);
      return;
    }
    if (node.nodeType !== 1) return;
    const element = node as Element;
    const tag = element.tagName.toLowerCase();
    if (tag === 'script' || tag === 'style' || tag === 'template') return;
    if (tag === 'img') {
      this.closeParagraph();
      const picture = this.picture(element);
      if (picture) this.blocks.push(picture);
      return;
    }
    if (tag === 'hr') {
      this.closeParagraph();
      this.blocks.push('<hr>');
      return;
    }
    if (tag === 'pre') {
      this.closeParagraph();
      this.blocks.push(`<pre><code>${escapeText(element.textContent ?? '')}</code></pre>`);
      return;
    }
    if (blockTags.has(tag)) {
      this.closeParagraph();
      this.container(element, tag);
      return;
    }
    if (rowTags.has(tag) || tag === 'li') {
      // A table row or list item outside a list: its text becomes a paragraph.
      this.closeParagraph();
      const cells = Array.from(element.children).filter((cell) =>
        cellTags.has(cell.tagName.toLowerCase()),
      );
      if (cells.length > 0) {
        this.inline = cells.map((cell) => this.inlineOf(cell)).join(' · ');
      } else {
        this.blocksOf(element);
      }
      this.closeParagraph();
      return;
    }
    if (tag === 'br' || tag in inlineTags || tag === 'a' || tag === 'span') {
      this.inline = (this.inline ?? '') + this.inlineOf(element, true);
      return;
    }
    // Anything else (div, section, table, figure, unknown): its content, in place.
    this.blocksOf(element);
  }

  private container(element: Element, tag: string): void {
    if (tag === 'ul' || tag === 'ol') {
      const items: string[] = [];
      for (const child of Array.from(element.children)) {
        if (child.tagName.toLowerCase() !== 'li') continue;
        const inner = new Writer(this.pictureSource);
        inner.blocksOf(child);
        items.push(`<li>${inner.html() || '<p></p>'}</li>`);
      }
      if (items.length === 0) return;
      const start = Number.parseInt(element.getAttribute('start') ?? '', 10);
      const open =
        tag === 'ol' && Number.isFinite(start) && start !== 1
          ? `<ol start="${start}">`
          : `<${tag}>`;
      this.blocks.push(`${open}${items.join('')}</${tag}>`);
      return;
    }
    if (tag === 'blockquote') {
      const inner = new Writer(this.pictureSource);
      inner.blocksOf(element);
      const html = inner.html();
      if (html !== '') this.blocks.push(`<blockquote>${html}</blockquote>`);
      return;
    }
    // A paragraph or heading: inline content only; a picture inside splits it.
    let inline = '';
    const flush = () => {
      this.push(tag, inline);
      inline = '';
    };
    for (const child of Array.from(element.childNodes)) {
      if (child.nodeType === 1 && (child as Element).tagName.toLowerCase() === 'img') {
        flush();
        const picture = this.picture(child as Element);
        if (picture) this.blocks.push(picture);
      } else {
        inline += this.inlineOf(child, true);
      }
    }
    flush();
  }

  /** A node's inline content: text, line breaks, the inline styles and links. */
  private inlineOf(node: Node, self = false): string {
    if (node.nodeType === 3)
      return escapeText((node.textContent ?? '').replace(/[ \t]*\r?\n[ \t]*/g, '\n'));
    if (node.nodeType !== 1) return '';
    const element = node as Element;
    const tag = element.tagName.toLowerCase();
    const inner = () =>
      Array.from(element.childNodes)
        .map((child) => this.inlineOf(child, true))
        .join('');
    if (!self) return inner();
    if (tag === 'br') return '<br>';
    if (tag === 'script' || tag === 'style' || tag === 'img') return '';
    const mapped = inlineTags[tag];
    if (mapped) {
      const content = inner();
      return content === '' ? '' : `<${mapped}>${content}</${mapped}>`;
    }
    if (tag === 'a') {
      const href = element.getAttribute('href') ?? '';
      const content = inner();
      if (!isSafeLink(href) || content === '') return content;
      return `<a target="_blank" rel="noopener noreferrer nofollow" href="${escapeAttribute(href.trim())}">${content}</a>`;
    }
    return inner();
  }

  private picture(element: Element): string | null {
    const src = element.getAttribute('src') ?? '';
    if (!this.pictureSource(src)) return null;
    const attributes = [`class="${editorImageClass}"`, `src="${escapeAttribute(src)}"`];
    for (const name of ['alt', 'title', 'width', 'height']) {
      const value = element.getAttribute(name);
      if (value) attributes.push(`${name}="${escapeAttribute(value)}"`);
    }
    return `<img ${attributes.join(' ')}>`;
  }
}

/** `html` cleaned to an entry body's allowed elements. */
export function cleanBodyHtml(
  html: string,
  pictureSource: PictureSourceTest = isDataPicture,
): string {
  const template = document.createElement('template');
  template.innerHTML = html;
  const writer = new Writer(pictureSource);
  writer.blocksOf(template.content);
  return writer.html();
}
