import type { Editor } from '@tiptap/core';
import {
  Heading2,
  Heading3,
  ImagePlus,
  List,
  ListOrdered,
  Minus,
  Plus,
  TextQuote,
  type LucideIcon,
} from 'lucide-react';
import { useRef } from 'react';
import { useT } from '../../../ui';
import { PopoverPanel } from '../../../ui/primitives/popover-panel';
import type { MenuControl } from '../open-menu';
import { takeInImages } from './extensions';
import type { ImagePlatform } from './image-intake';
import '../controls.css';

type InsertId = 'heading2' | 'heading3' | 'quote' | 'bulleted' | 'numbered' | 'divider' | 'image';

const items: ReadonlyArray<{ id: InsertId; icon: LucideIcon }> = [
  { id: 'heading2', icon: Heading2 },
  { id: 'heading3', icon: Heading3 },
  { id: 'quote', icon: TextQuote },
  { id: 'bulleted', icon: List },
  { id: 'numbered', icon: ListOrdered },
  { id: 'divider', icon: Minus },
  { id: 'image', icon: ImagePlus },
];

function apply(editor: Editor, id: Exclude<InsertId, 'image'>): void {
  const chain = editor.chain().focus();
  switch (id) {
    case 'heading2':
      chain.toggleHeading({ level: 2 }).run();
      return;
    case 'heading3':
      chain.toggleHeading({ level: 3 }).run();
      return;
    case 'quote':
      chain.toggleBlockquote().run();
      return;
    case 'bulleted':
      chain.toggleBulletList().run();
      return;
    case 'numbered':
      chain.toggleOrderedList().run();
      return;
    case 'divider':
      chain.setHorizontalRule().run();
      return;
  }
}

interface InsertMenuProps extends MenuControl {
  editor: Editor;
  imagePlatform?: ImagePlatform;
}

/** Blocks and pictures put in at the cursor. */
export function InsertMenu({ editor, open, onOpenChange, imagePlatform }: InsertMenuProps) {
  const t = useT();
  const chooser = useRef<HTMLInputElement>(null);
  return (
    <PopoverPanel
      open={open}
      onOpenChange={onOpenChange}
      align="end"
      label={t('editor.insert.label')}
      restoreFocus={false}
      trigger={
        <button type="button" className="quenby-pill">
          <Plus size={15} className="quenby-pill__icon" aria-hidden="true" />
          {t('editor.insert.label')}
        </button>
      }
    >
      <ul className="quenby-options quenby-insert">
        {items.map(({ id, icon: Icon }) => (
          <li key={id}>
            <button
              type="button"
              className="quenby-option"
              onClick={() => {
                if (id === 'image') {
                  chooser.current?.click();
                  return;
                }
                apply(editor, id);
                // The editor's own focus waits for the next frame; take it now so that a key
                // pressed straight after the click lands in the text, not on the closing menu.
                editor.view.focus();
                onOpenChange(false);
              }}
            >
              <Icon size={16} className="quenby-option__icon" aria-hidden="true" />
              <span className="quenby-option__label">{t(`editor.insert.${id}`)}</span>
            </button>
          </li>
        ))}
      </ul>
      <input
        ref={chooser}
        type="file"
        accept="image/*"
        hidden
        data-testid="insert-image-file"
        onChange={(event) => {
          const files = Array.from(event.currentTarget.files ?? []);
          event.currentTarget.value = '';
          if (files.length === 0) return;
          onOpenChange(false);
          editor.commands.focus();
          takeInImages(editor, files, imagePlatform);
        }}
      />
    </PopoverPanel>
  );
}
