import type { Editor } from '@tiptap/core';
import { DOMSerializer, type Node as ProseMirrorNode } from '@tiptap/pm/model';

/**
 * Reads the document's HTML the way the editor's own getHTML does, but builds it inside one
 * detached document kept for the editor: nothing is made in the page itself, so pictures in the
 * body are not fetched and decoded again on every key press, and no new document is made each
 * time.
 *
 * A key press changes one block and leaves every other block the same object, so each top-level
 * block's HTML is kept with the block and only changed blocks are written out again: a long
 * entry costs no more per key press than a short one. (Top-level blocks carry no marks, so their
 * HTML side by side is exactly the HTML of the whole document.)
 */
export function createHtmlReader(editor: Editor): () => string {
  const scratch = document.implementation.createHTMLDocument('');
  const box = scratch.createElement('div');
  const blockHtml = new WeakMap<ProseMirrorNode, string>();
  let lastDoc: ProseMirrorNode | null = null;
  let lastHtml = '';
  return () => {
    const { doc } = editor.state;
    if (doc === lastDoc) return lastHtml;
    const serializer = DOMSerializer.fromSchema(editor.schema);
    let html = '';
    doc.forEach((block) => {
      let text = blockHtml.get(block);
      if (text === undefined) {
        box.replaceChildren(serializer.serializeNode(block, { document: scratch }));
        text = box.innerHTML;
        blockHtml.set(block, text);
      }
      html += text;
    });
    box.replaceChildren();
    lastDoc = doc;
    lastHtml = html;
    return html;
  };
}
