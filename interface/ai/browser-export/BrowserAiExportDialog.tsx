import { useMemo } from 'react';
import { useJournals } from '../../journal';
import { Dialog } from '../../ui';
import { browserExportTexts as texts } from './browser-export-texts';
import { exportPreview, type BrowserAiExportChoice } from './export-preview';
import { ExportPreviewBox, shownEntries } from './ExportPreviewBox';
import './browser-export.css';

export interface BrowserAiExportDialogProps {
  open: boolean;
  choice: BrowserAiExportChoice;
  onChoiceChange(choice: BrowserAiExportChoice): void;
  onClose(): void;
  /** Builds and downloads the Markdown file for the current choice; the caller reports it. */
  onDownload(): void;
}

const tiles = [
  {
    id: 'recent30',
    title: 'Recent 30 days',
    text: 'A useful default for reflection without sending too much.',
  },
  { id: 'past7', title: 'Past week', text: 'Small and focused for a quick check-in.' },
  { id: 'dateRange', title: 'Date range', text: 'Choose the window yourself.' },
  {
    id: 'all',
    title: 'All eligible',
    text: 'Uses the most recent eligible entries within the compact limit.',
  },
] as const;

/** Lets the user pick which entries go into the journal-for-AI file, and shows what it may hold. */
export function BrowserAiExportDialog({
  open,
  choice,
  onChoiceChange,
  onClose,
  onDownload,
}: BrowserAiExportDialogProps) {
  const { journals, entries } = useJournals();
  // The store's lists are already normalised; recomputing from them keeps every change instant.
  const preview = useMemo(
    () => (open ? exportPreview({ choice, journals, entries, listed: shownEntries }) : undefined),
    [open, choice, journals, entries],
  );
  const change = (changes: Partial<BrowserAiExportChoice>) =>
    onChoiceChange({ ...choice, ...changes });

  return (
    <Dialog
      lang="en"
      open={open}
      onOpenChange={(next) => {
        if (!next) onClose();
      }}
      title={texts.title}
      description={texts.description}
      className="q-browser-export"
    >
      <div className="q-browser-export__tiles" role="group" aria-label={texts.scopeGroup}>
        {tiles.map((tile) => (
          <button
            key={tile.id}
            type="button"
            className="q-browser-export__tile"
            aria-pressed={choice.scope === tile.id}
            onClick={() => change({ scope: tile.id })}
          >
            <strong>{tile.title}</strong>
            <span>{tile.text}</span>
          </button>
        ))}
      </div>
      {choice.scope === 'dateRange' && (
        <div className="q-browser-export__dates">
          <label>
            {texts.from}
            <input
              type="date"
              value={choice.dateFrom}
              onChange={(event) => change({ dateFrom: event.target.value })}
            />
          </label>
          <label>
            {texts.to}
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
          {texts.cancel}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onDownload}>
          {texts.download}
        </button>
      </footer>
    </Dialog>
  );
}
