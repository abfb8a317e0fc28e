import type { Editor } from '@tiptap/core';
import { Bold, Italic, Underline, type LucideIcon } from 'lucide-react';
import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { bubblePosition } from './bubble-position';
import { entryStrings } from '../strings';

type Mark = 'bold' | 'italic' | 'underline';

interface BubbleState {
  x: number;
  y: number;
  active: Record<Mark, boolean>;
}

const isApple = () =>
  typeof navigator !== 'undefined' && /Mac|iPhone|iPad/i.test(navigator.platform);

function toggles(
  et: ReturnType<typeof entryStrings.useTable>,
): Array<{ mark: Mark; label: string; icon: LucideIcon }> {
  // The shortcut sign follows the keyboard in front of the writer.
  const bold = isApple() ? et.bubble.boldApple : et.bubble.bold;
  return [
    { mark: 'bold', label: bold, icon: Bold },
    { mark: 'italic', label: et.bubble.italic, icon: Italic },
    { mark: 'underline', label: et.bubble.underline, icon: Underline },
  ];
}

function measure(editor: Editor): BubbleState | null {
  if (editor.isDestroyed || !editor.isFocused) return null;
  const { selection } = editor.state;
  if (selection.empty) return null;
  let point: { x: number; y: number } | null = null;
  try {
    const start = editor.view.coordsAtPos(selection.from);
    const end = editor.view.coordsAtPos(selection.to, -1);
    point = bubblePosition(start, end, window.innerWidth);
  } catch {
    point = null;
  }
  if (!point) return null;
  return {
    ...point,
    active: {
      bold: editor.isActive('bold'),
      italic: editor.isActive('italic'),
      underline: editor.isActive('underline'),
    },
  };
}

function same(a: BubbleState | null, b: BubbleState | null): boolean {
  if (a === null || b === null) return a === b;
  return (
    a.x === b.x &&
    a.y === b.y &&
    a.active.bold === b.active.bold &&
    a.active.italic === b.active.italic &&
    a.active.underline === b.active.underline
  );
}

/** Bold, italic and underline over a selection, while the text has the focus. */
export function SelectionBubble({ editor }: { editor: Editor }) {
  const et = entryStrings.useTable();
  const [state, setState] = useState<BubbleState | null>(null);

  useEffect(() => {
    const update = () => {
      const next = measure(editor);
      setState((previous) => (same(previous, next) ? previous : next));
    };
    const hide = () => setState(null);
    editor.on('selectionUpdate', update);
    editor.on('update', update);
    editor.on('focus', update);
    editor.on('blur', hide);
    window.addEventListener('resize', update);
    // Capturing catches the scrolling of every scrolled region, not only the window.
    window.addEventListener('scroll', update, true);
    return () => {
      editor.off('selectionUpdate', update);
      editor.off('update', update);
      editor.off('focus', update);
      editor.off('blur', hide);
      window.removeEventListener('resize', update);
      window.removeEventListener('scroll', update, true);
    };
  }, [editor]);

  if (!state) return null;
  return createPortal(
    <div
      className="quenby-bubble"
      role="toolbar"
      aria-label={et.bubble.label}
      style={{ left: state.x, top: state.y }}
      // Pressing here must leave the focus (and the selection) in the text.
      onMouseDown={(event) => event.preventDefault()}
      onPointerDown={(event) => event.preventDefault()}
    >
      {toggles(et).map(({ mark, label, icon: Icon }) => (
        <button
          key={mark}
          type="button"
          className={`quenby-bubble__toggle${state.active[mark] ? ' is-active' : ''}`}
          aria-label={label}
          aria-pressed={state.active[mark]}
          title={label}
          onClick={() => {
            const chain = editor.chain().focus();
            if (mark === 'bold') chain.toggleBold().run();
            else if (mark === 'italic') chain.toggleItalic().run();
            else chain.toggleUnderline().run();
          }}
        >
          <Icon size={15} strokeWidth={2.25} aria-hidden="true" />
        </button>
      ))}
    </div>,
    document.body,
  );
}
