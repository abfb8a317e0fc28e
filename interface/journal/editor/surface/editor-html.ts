import type { Editor } from '@tiptap/core';
import { DOMSerializer } from '@tiptap/pm/model';

/**
 * Reads the document's HTML the way the editor's own getHTML does, but builds it inside one
 * detached document kept for the editor: nothing is made in the page itself, so pictures in the
 * body are not fetched and decoded again on every key press, and no new document is made each
 * time.
 */
export function createHtmlReader(editor: Editor): () => string {
  const scratch = document.implementation.createHTMLDocument('');
  const box = scratch.createElement('div');
  return () => {
    const serializer = DOMSerializer.fromSchema(editor.schema);
    box.replaceChildren(
      serializer.serializeFragment(editor.state.doc.content, { document: scratch }),
    );
    return box.innerHTML;
  };
}
