import { AlignCenter, AlignJustify, AlignLeft, Type, type LucideIcon } from 'lucide-react';
import { Tooltip, useT } from '../../../ui';
import { PopoverPanel } from '../../../ui/primitives/popover-panel';
import {
  alignments,
  sizes,
  typefaces,
  writeEditorAppearance,
  type EditorAlignment,
} from '../appearance/appearance';
import { useEditorAppearance } from '../appearance/use-editor-appearance';
import type { MenuControl } from '../open-menu';
import '../controls.css';

const alignmentIcons: Record<EditorAlignment, LucideIcon> = {
  left: AlignLeft,
  center: AlignCenter,
  justify: AlignJustify,
};

/** Typeface, size and alignment of every editor on this device; a choice applies at once. */
export function TextMenu({ open, onOpenChange }: MenuControl) {
  const t = useT();
  const appearance = useEditorAppearance();
  return (
    <PopoverPanel
      open={open}
      onOpenChange={onOpenChange}
      align="end"
      label={t('editor.text.title')}
      trigger={
        <button type="button" className="quenby-pill">
          <Type size={15} className="quenby-pill__icon" aria-hidden="true" />
          {t('editor.text.title')}
        </button>
      }
    >
      <div className="quenby-panel quenby-text-menu">
        <div className="quenby-panel__group" role="group" aria-label={t('editor.text.typeface')}>
          <p className="quenby-panel__label">{t('editor.text.typeface')}</p>
          <div className="quenby-choices">
            {typefaces.map((typeface) => (
              <button
                key={typeface}
                type="button"
                className={`quenby-choice quenby-choice--${typeface}`}
                aria-pressed={appearance.typeface === typeface}
                onClick={() => writeEditorAppearance({ typeface })}
              >
                {t(`editor.text.${typeface}`)}
              </button>
            ))}
          </div>
        </div>
        <div className="quenby-panel__group" role="group" aria-label={t('editor.text.size')}>
          <p className="quenby-panel__label">{t('editor.text.size')}</p>
          <div className="quenby-choices">
            {sizes.map((size) => (
              <button
                key={size}
                type="button"
                className="quenby-choice"
                aria-pressed={appearance.size === size}
                onClick={() => writeEditorAppearance({ size })}
              >
                {t(`editor.text.${size}`)}
              </button>
            ))}
          </div>
        </div>
        <div className="quenby-panel__group" role="group" aria-label={t('editor.text.alignment')}>
          <p className="quenby-panel__label">{t('editor.text.alignment')}</p>
          <div className="quenby-choices">
            {alignments.map((alignment) => {
              const Icon = alignmentIcons[alignment];
              const label = t(`editor.text.${alignment}`);
              return (
                <Tooltip key={alignment} content={label}>
                  <button
                    type="button"
                    className="quenby-choice quenby-choice--icon"
                    aria-label={label}
                    aria-pressed={appearance.alignment === alignment}
                    onClick={() => writeEditorAppearance({ alignment })}
                  >
                    <Icon size={16} aria-hidden="true" />
                  </button>
                </Tooltip>
              );
            })}
          </div>
        </div>
      </div>
    </PopoverPanel>
  );
}
