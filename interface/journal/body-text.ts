// Entry bodies are HTML from the editor, or plain text from older and imported data. These
// helpers turn either into plain text, excerpts and a content test, and add a paragraph.

/** What an image or other media element becomes in plain text, unless a caller asks otherwise. */
export const defaultImageLabel = '[Image]';

// Inside a tag, quoted attribute values may hold ">" and do not end the tag.
const attrs = String.raw`(?:"[^"]*"|'[^']*'|[^'">])*`;
const media = 'video|audio|iframe|embed|object';

const scriptAndStyle = new RegExp(String.raw`<(script|style)\b${attrs}>[\s\S]*?<\/\1\s*>`, 'gi');
const imageTag = new RegExp(String.raw`<img\b(${attrs})>`, 'gi');
const mediaElement = new RegExp(String.raw`<(${media})\b${attrs}(?<!\/)>[\s\S]*?<\/\1\s*>`, 'gi');
const mediaTag = new RegExp(String.raw`<(?:${media})\b${attrs}>`, 'gi');
const lineBreakTag = new RegExp(String.raw`<(?:br|hr)\b${attrs}>`, 'gi');
const listItemTag = new RegExp(String.raw`<li\b${attrs}>`, 'gi');
const blockEnd =
  /<\/(?:p|div|section|article|header|footer|h[1-6]|blockquote|pre|ul|ol|table|thead|tbody|tr)\s*>/gi;
const anyTag = new RegExp(String.raw`<!--[\s\S]*?-->|<[!?][^>]*>|<\/?[a-z][^\s/>]*${attrs}>`, 'gi');
const reference = /&(?:#x([0-9a-f]+)|#([0-9]+)|([a-z]+));/gi;
const attribute = /([^\s"'<>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))?/g;
const mediaMarkup = /<(?:img|video|audio|iframe|embed|object)\b/i;

const namedReferences: Record<string, string> = {
  amp: '&',
  apos: "'",
  gt: '>',
  lt: '<',
  quot: '"',
  nbsp: ' ',
  rsquo: "'",
  lsquo: "'",
  rdquo: '"',
  ldquo: '"',
  mdash: '-',
  ndash: '-',
};

const highestCodePoint = 0x10ffff;

/** Decodes numeric and the known named character references; anything else stays as written. */
export function decodeReferences(text: string): string {
  if (!text.includes('&')) return text;
  return text.replace(
    reference,
    (whole, hex: string | undefined, decimal: string | undefined, name: string | undefined) => {
      if (name !== undefined) return namedReferences[name.toLowerCase()] ?? whole;
      const codePoint = hex !== undefined ? parseInt(hex, 16) : Number(decimal);
      return codePoint <= highestCodePoint ? String.fromCodePoint(codePoint) : whole;
    },
  );
}

// Text put into the working copy early must come out of the later steps unchanged: escaping it
// keeps the tag steps off it, and the one decoding step turns it back.
function protect(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function attributeValue(attributes: string, wanted: string): string | undefined {
  for (const match of attributes.matchAll(attribute)) {
    if (match[1]!.toLowerCase() === wanted) return match[2] ?? match[3] ?? match[4] ?? '';
  }
  return undefined;
}

function imageText(attributes: string, label: string, describeImages: boolean): string {
  if (!describeImages) return label;
  const alt = decodeReferences(attributeValue(attributes, 'alt') ?? '').trim();
  const described = alt || decodeReferences(attributeValue(attributes, 'title') ?? '').trim();
  return described ? `[Image: ${described}]` : label;
}

// Runs of spaces, tabs, form feeds and vertical tabs become one space. A lone space is already
// right: leaving it alone keeps this step cheap on long bodies.
const spaceRun = /[ \t\f\v]{2,}|[\t\f\v]/g;

function tidyWhiteSpace(text: string): string {
  const unixLines = text.includes('\r') ? text.replace(/\r\n?/g, '\n') : text;
  return unixLines
    .split('\n')
    .map((line) => line.replace(spaceRun, ' ').trim())
    .join('\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}

// Script, style, pictures and other media are rare in entries: one test keeps their four passes
// off the bodies that have none.
const rareMarkup = /<(?:script|style|img|video|audio|iframe|embed|object)\b/i;

// The plain text with white space still as the markup left it.
function loosePlainText(body: string, imageLabel: string | null, describeImages = true): string {
  if (!body.includes('<') && !body.includes('&')) return body;
  let text = body;
  if (rareMarkup.test(body)) {
    const label = imageLabel ? protect(imageLabel) : '';
    const mediaText = label ? ` ${label}\n` : ' ';
    text = text
      .replace(scriptAndStyle, '')
      .replace(imageTag, (_tag, attributes: string) =>
        label ? ` ${protect(imageText(attributes, imageLabel!, describeImages))}\n` : ' ',
      )
      .replace(mediaElement, mediaText)
      .replace(mediaTag, mediaText);
  }
  text = text
    .replace(lineBreakTag, '\n')
    .replace(listItemTag, '\n- ')
    .replace(blockEnd, '\n')
    .replace(anyTag, '');
  return decodeReferences(text);
}

/**
 * The plain text of a body. Images become "[Image: alt text]" or the label (always the label
 * when `describeImages` is false), other media the label; with an empty or null label every
 * image and media element is dropped instead.
 */
export function plainTextFromBody(
  body: string,
  imageLabel: string | null = defaultImageLabel,
  { describeImages = true }: { describeImages?: boolean } = {},
): string {
  if (!body) return '';
  return tidyWhiteSpace(loosePlainText(body, imageLabel, describeImages));
}

/**
 * The words of `plainTextFromBody` with the white space left as the markup had it, for callers
 * that fold every run of white space themselves (search): tidying lines first would be wasted.
 */
export function plainWordsFromBody(body: string): string {
  return body ? loosePlainText(body, defaultImageLabel) : '';
}

/** The first `limit` characters of the body's plain text, cut with "..." when longer. */
export function bodyExcerpt(body: string, limit = 110): string {
  return excerptOf(plainTextFromBody(body), limit);
}

/** Cuts plain text to `limit` characters, ending with "..." when it was longer. */
export function excerptOf(plainText: string, limit: number): string {
  if (plainText.length <= limit) return plainText;
  return `${plainText.slice(0, Math.max(0, limit - 3)).trim()}...`;
}

/** Whether the body holds any text, or any picture or other media. */
export function bodyHasContent(body: string): boolean {
  if (!body) return false;
  return plainTextFromBody(body).trim() !== '' || mediaMarkup.test(body);
}

const looksLikeMarkup = /<\/?[a-z][\s\S]*>/i;

function escapeHtml(text: string): string {
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

/** Adds text as a new last paragraph, in the body's own form (HTML or plain text). */
export function appendParagraph(body: string, text: string): string {
  const addition = text.trim();
  if (!addition) return body;
  if (looksLikeMarkup.test(body)) {
    const paragraph = `<p>${escapeHtml(addition).replace(/\r\n?|\n/g, '<br>')}</p>`;
    return bodyHasContent(body) ? `${body.trim()}\n${paragraph}` : paragraph;
  }
  const kept = body.trimEnd();
  return kept ? `${kept}\n\n${addition}` : addition;
}
