// What the editor loads: stored HTML as it is, older plain-text bodies turned into paragraphs.

const markupStart = /^\s*<[a-z]/i;

function escapeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

/**
 * The HTML the editor is given for a stored body. A body that does not open with a tag is plain
 * text: it is escaped, split into paragraphs at blank lines, and its single line breaks become
 * line-break tags. An empty body gives an empty text (an empty document).
 */
export function bodyToEditorHtml(body: string): string {
  if (body === '') return '';
  if (markupStart.test(body)) return body;
  return body
    .split(/(?:\r\n|\r|\n){2,}/)
    .map((paragraph) => `<p>${escapeText(paragraph).replace(/\r\n|\r|\n/g, '<br>')}</p>`)
    .join('');
}
