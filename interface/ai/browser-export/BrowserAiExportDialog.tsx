import { useMemo } from 'react';
import { useJournals } from '../../journal';
import { Dialog } from '../../ui';
import { exportPreview, type BrowserAiExportChoice } from './export-preview';
import { ExportPreviewBox, shownEntries } from './ExportPreviewBox';
import { browserExportStrings } from './strings';
import './browser-export.css';

export interface BrowserAiExportDialogProps {
  open: boolean;
  choice: BrowserAiExportChoice;
  onChoiceChange(choice: BrowserAiExportChoice): void;
  onClose(): void;
  /** Builds and downloads the Markdown file for the current choice; the caller reports it. */
  onDownload(): void;
}

const tiles = ['recent30', 'past7', 'dateRange', 'all'] as const;

/** Lets the user pick which entries go into the journal-for-AI file, and shows what it may hold. */
export function BrowserAiExportDialog({
  open,
  choice,
  onChoiceChange,
  onClose,
  onDownload,
}: BrowserAiExportDialogProps) {
  const { journals, entries } = useJournals();
  const { t, language } = browserExportStrings.useText();
  // The store's lists are already normalised; recomputing from them keeps every change instant.
  const preview = useMemo(
    () =>
      open
        ? exportPreview({ choice, journals, entries, listed: shownEntries, language })
        : undefined,
    [open, choice, journals, entries, language],
  );
  const change = (changes: Partial<BrowserAiExportChoice>) =>
    onChoiceChange({ ...choice, ...changes });

  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next) onClose();
      }}
      title={t('title')}
      description={t('description')}
      className="q-browser-export"
    >
      <div className="q-browser-export__tiles" role="group" aria-label={t('scopeGroup')}>
        {tiles.map((tile) => (
          <button
            key={tile}
            type="button"
            className="q-browser-export__tile"
            aria-pressed={choice.scope === tile}
            onClick={() => change({ scope: tile })}
          >
            <strong>{t(`tiles.${tile}.title`)}</strong>
            <span>{t(`tiles.${tile}.text`)}</span>
          </button>
        ))}
      </div>
      {choice.scope === 'dateRange' && (
        <div className="q-browser-export__dates">
          <label>
            {t('from')}
            <input
              type="date"
              value={choice.dateFrom}
              onChange={(event) => change({ dateFrom: event.target.value })}
            />
          </label>
          <label>
            {t('to')}
            <input
              type="date"
              value={choice.dateTo}
              onChange={(event) => change({ dateTo: event.target.value })}
            />
          </label>
        </div>
      )}
      {preview && <ExportPreviewBox preview={preview} />}
      <footer className="q-dialog__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onClose}>
          {t('cancel')}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onDownload}>
          {t('download')}
        </button>
      </footer>
    </Dialog>
  );
}
