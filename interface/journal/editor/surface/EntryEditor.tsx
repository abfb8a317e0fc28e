import type { Editor } from '@tiptap/core';
import { EditorContent, useEditor } from '@tiptap/react';
import { memo, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { holdPictures, pictureHashesIn, releasePictures } from '../../../foundation';
import { translate } from '../../../ui';
import { LanguageContext } from '../../../ui/language/language-context';
import { appearanceStyle } from '../appearance/appearance';
import { useEditorAppearance } from '../appearance/use-editor-appearance';
import { bodyToEditorHtml } from './body-html';
import { createHtmlReader } from './editor-html';
import { editorExtensions } from './extensions';
import type { ImagePlatform } from './image-intake';
import { SelectionBubble } from './SelectionBubble';
import { createTypingMark } from './typing-mark';
import './editor.css';
import { entryStrings } from '../strings';

export interface EntryEditorProps {
  /** The body: editor HTML, or plain text from older data. */
  value: string;
  /** Called with the document's HTML after every edit. */
  onChange(html: string): void;
  placeholder?: string;
  readOnly?: boolean;
  /** Takes the focus, with the caret at the end, once the editor exists. */
  autoFocusEnd?: boolean;
  /** Receives the editing instance once it exists (and null when it goes away). */
  onEditor?(editor: Editor | null): void;
  /** How pictures are read and decoded; the page's own facilities unless a test says otherwise. */
  imagePlatform?: ImagePlatform;
  /**
   * Escape in the text: the way out of it for the keyboard, since Tab and Shift+Tab indent and
   * outdent list items.
   */
  onEscape?(): void;
}

/** The writing surface shared by the new-entry and entry screens. */
export const EntryEditor = memo(function EntryEditor({
  value,
  onChange,
  placeholder,
  readOnly = false,
  autoFocusEnd = false,
  onEditor,
  imagePlatform,
  onEscape,
}: EntryEditorProps) {
  const appearance = useEditorAppearance();
  const et = entryStrings.useTable();
  placeholder ??= et.startWriting;
  const container = useRef<HTMLDivElement>(null);
  // The editor registers its callbacks once; these refs give them the newest props.
  const onChangeRef = useRef(onChange);
  const placeholderRef = useRef(placeholder);
  const onEscapeRef = useRef(onEscape);
  // Also outside the app's language (a test, a preview), in English then.
  const language = useContext(LanguageContext);
  const pictureName = language
    ? language.t('editor.insert.image')
    : translate('en', 'editor.insert.image');
  const pictureNameRef = useRef(pictureName);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
    placeholderRef.current = placeholder;
    onEscapeRef.current = onEscape;
    pictureNameRef.current = pictureName;
  });
  // The last HTML this editor reported: a value that is just the echo of an edit needs no work.
  const emitted = useRef<string | null>(null);
  const htmlReader = useRef<(() => string) | null>(null);

  const [initial] = useState(() => ({
    content: bodyToEditorHtml(value),
    readOnly,
    autoFocusEnd,
    imagePlatform,
  }));
  // Every picture this editor has shown stays stored while it is open, so an undo can bring
  // back one that a saved body no longer names.
  const [pictureOwner] = useState(() => ({}));
  useEffect(() => {
    holdPictures(pictureOwner, pictureHashesIn(initial.content));
    return () => releasePictures(pictureOwner);
  }, [pictureOwner, initial]);
  const extensions = useMemo(
    () =>
      editorExtensions({
        placeholder: () => placeholderRef.current,
        imagePlatform: initial.imagePlatform,
        pictureName: () => pictureNameRef.current,
      }),
    [initial],
  );

  const editor = useEditor({
    extensions,
    content: initial.content,
    editable: !initial.readOnly,
    autofocus: initial.autoFocusEnd ? 'end' : false,
    immediatelyRender: true,
    shouldRerenderOnTransaction: false,
    // Nothing here listens for deletions; left on, the editor works out what every edit deleted
    // on a timer after each key press.
    enableCoreExtensions: { delete: false },
    editorProps: {
      attributes: { class: 'quenby-editor__text', spellcheck: 'true', 'aria-label': 'Entry text' },
    },
    onUpdate: ({ editor: current }) => {
      htmlReader.current ??= createHtmlReader(current);
      const html = htmlReader.current();
      emitted.current = html;
      holdPictures(pictureOwner, pictureHashesIn(html));
      onChangeRef.current(html);
    },
  });

  // Keep the document in step with the value given from outside (a restored draft, an entry
  // saved elsewhere), but never replace what is being typed.
  useEffect(() => {
    if (value === emitted.current) return;
    const html = bodyToEditorHtml(value);
    htmlReader.current ??= createHtmlReader(editor);
    if (html === '' || editor.isFocused || html === htmlReader.current()) return;
    holdPictures(pictureOwner, pictureHashesIn(html));
    editor.chain().setMeta('addToHistory', false).setContent(html, { emitUpdate: false }).run();
  }, [editor, value, pictureOwner]);

  // The text's accessible name follows the interface language.
  useEffect(() => {
    editor.view.dom.setAttribute('aria-label', et.bodyLabel);
  }, [editor, et]);

  useEffect(() => {
    if (editor.isEditable !== !readOnly) editor.setEditable(!readOnly, false);
  }, [editor, readOnly]);

  useEffect(() => {
    onEditor?.(editor);
    return () => onEditor?.(null);
  }, [editor, onEditor]);

  useEffect(() => {
    const box = container.current;
    if (!box) return;
    const mark = createTypingMark(box);
    const onKeyDown = (event: KeyboardEvent) => {
      mark.keyPressed();
      // The editing component has its own use for Escape (it drops a node selection); leaving
      // the text matters more to a keyboard user, so the screen hears it first.
      if (event.key === 'Escape' && onEscapeRef.current) {
        event.preventDefault();
        onEscapeRef.current();
      }
    };
    box.addEventListener('keydown', onKeyDown, true);
    return () => {
      box.removeEventListener('keydown', onKeyDown, true);
      mark.dispose();
    };
  }, []);

  return (
    <div ref={container} className="quenby-editor" style={appearanceStyle(appearance)}>
      <EditorContent editor={editor} />
      <SelectionBubble editor={editor} />
    </div>
  );
});
