import { formatNumber } from '../../ui';
import { browserStrings } from './strings';

interface SelectionBarProps {
  selecting: boolean;
  /** Selected entries that are listed right now. */
  count: number;
  allSelected: boolean;
  confirming: boolean;
  onSelecting(on: boolean): void;
  onSelectAll(): void;
  onClearAll(): void;
  onDelete(): void;
  onCancelDelete(): void;
  onConfirmDelete(): void;
}

/** Bulk selection: turn it on, pick entries, delete them after one confirmation. */
export function SelectionBar({
  selecting,
  count,
  allSelected,
  confirming,
  onSelecting,
  onSelectAll,
  onClearAll,
  onDelete,
  onCancelDelete,
  onConfirmDelete,
}: SelectionBarProps) {
  const { t, plural, language } = browserStrings.useText();
  if (!selecting) {
    return (
      <div className="q-selection">
        <p className="q-selection__text">{t('selection.intro')}</p>
        <div className="q-selection__buttons">
          <button type="button" className="q-pill-button" onClick={() => onSelecting(true)}>
            {t('selection.select')}
          </button>
        </div>
      </div>
    );
  }
  return (
    <div className="q-selection is-on" role="toolbar" aria-label={t('selection.label')}>
      <p className="q-selection__text" aria-live="polite">
        {count === 0 ? t('selection.tap') : plural('selection.selected', count)}
      </p>
      <div className="q-selection__buttons">
        {allSelected ? (
          <button type="button" className="q-pill-button" onClick={onClearAll}>
            {t('selection.clearAll')}
          </button>
        ) : (
          <button type="button" className="q-pill-button" onClick={onSelectAll}>
            {t('selection.selectAll')}
          </button>
        )}
        {count > 0 &&
          (confirming ? (
            <span className="q-selection__confirm" role="group" aria-label={t('selection.confirm')}>
              <button
                type="button"
                className="q-pill-button"
                onClick={onCancelDelete}
                // Focus starts on the safe choice.
                autoFocus
              >
                {t('selection.cancel')}
              </button>
              <button
                type="button"
                className="q-pill-button q-pill-button--destructive"
                onClick={onConfirmDelete}
              >
                {t('selection.deleteCount', { count: formatNumber(language, count) })}
              </button>
            </span>
          ) : (
            <button
              type="button"
              className="q-pill-button q-pill-button--danger"
              onClick={onDelete}
            >
              {t('selection.delete')}
            </button>
          ))}
        <button
          type="button"
          className="q-pill-button q-pill-button--strong"
          onClick={() => onSelecting(false)}
        >
          {t('selection.done')}
        </button>
      </div>
    </div>
  );
}
