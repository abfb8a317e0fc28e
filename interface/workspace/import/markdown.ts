// Markdown to an entry body: markdown-it reads it (raw HTML in the text stays text), pictures
// are resolved by the caller, and the result is cleaned to the body's allowed elements.

import MarkdownIt from 'markdown-it';
import type { Token } from 'markdown-it';
import { cleanBodyHtml } from './clean-html';

/** Stands in for a picture until the import has taken it in: `quenby-import:` and its number. */
export const picturePlaceholder = 'quenby-import:';

export function isPicturePlaceholder(src: string): boolean {
  return src.startsWith(picturePlaceholder);
}

/** Gives the placeholder source for a picture link, or null to leave the picture out. */
export type PictureResolver = (src: string, alt: string) => string | null;

type RenderEnv = Record<string | symbol, unknown> & { resolve: PictureResolver };

function parser(breaks: boolean): InstanceType<typeof MarkdownIt> {
  const md = new MarkdownIt({ html: false, linkify: false, typographer: false, breaks });
  // Day One links its pictures with its own address form; markdown-it's link check lets it
  // through, and the resolver decides what each picture becomes.
  md.renderer.rules.image = (tokens, at, _options, env) => {
    const token = tokens[at]!;
    const alt = token.children
      ? md.renderer.renderInlineAsText(token.children, md.options, env)
      : '';
    const src = (env as unknown as RenderEnv).resolve(String(token.attrGet('src') ?? ''), alt);
    if (src === null) return '';
    const escaped = md.utils.escapeHtml(alt);
    return `<img src="${md.utils.escapeHtml(src)}" alt="${escaped}">`;
  };
  return md;
}

const parsers = { prose: parser(false), lines: parser(true) };

export interface RenderedMarkdown {
  /** The text of the first level-1 heading when it was taken as the title; else null. */
  title: string | null;
  html: string;
}

export interface MarkdownOptions {
  /** Every line break is kept (journal apps write one line per thought). */
  keepLineBreaks: boolean;
  /** Take the first level-1 heading out of the body as the title. */
  takeTitle: 'firstHeading' | 'firstLine' | 'none';
  resolve: PictureResolver;
}

function headingText(inline: Token | undefined): string {
  return (inline?.children ?? [])
    .map((child) =>
      child.type === 'text' || child.type === 'code_inline'
        ? child.content
        : child.type === 'softbreak'
          ? ' '
          : '',
    )
    .join('')
    .trim();
}

export function renderMarkdown(text: string, options: MarkdownOptions): RenderedMarkdown {
  const md = options.keepLineBreaks ? parsers.lines : parsers.prose;
  const env: RenderEnv = { resolve: options.resolve };
  const tokens = md.parse(text, env);
  let title: string | null = null;
  if (options.takeTitle !== 'none') {
    const at = tokens.findIndex(
      (token: Token) => token.type === 'heading_open' && token.tag === 'h1' && token.level === 0,
    );
    const isFirstLine = at === 0 && tokens[0]!.markup === '#' && /^\s*# /.test(text);
    if (at >= 0 && (options.takeTitle === 'firstHeading' || isFirstLine)) {
      title = headingText(tokens[at + 1]);
      tokens.splice(at, 3);
    }
  }
  const html = md.renderer.render(tokens, md.options, env);
  return { title, html: cleanBodyHtml(html, isPicturePlaceholder) };
}

function escapeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

/** A plain-text file as paragraphs (at blank lines) with its line breaks kept. */
export function plainTextHtml(text: string): string {
  return text
    .split(/(?:\r\n|\r|\n)\s*(?:\r\n|\r|\n)/)
    .map((paragraph) => paragraph.trim())
    .filter((paragraph) => paragraph !== '')
    .map((paragraph) => `<p>${escapeText(paragraph).replace(/\r\n|\r|\n/g, '<br>')}</p>`)
    .join('');
}
