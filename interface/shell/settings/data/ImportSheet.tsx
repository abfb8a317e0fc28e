import { FileUp } from 'lucide-react';
import { useRef } from 'react';
import { Dialog } from '../../../ui';
import {
  entriesText,
  filesFromDrop,
  importButtonText,
  previewDate,
  skipLines,
  type ImportPreview,
} from '../../../workspace/import';
import { useFileDrop } from '../sheets/use-file-drop';
import type { ImportStage } from './use-import';
import './import.css';

interface ImportSheetProps {
  open: boolean;
  stage: ImportStage;
  /** The write has begun: the sheet can no longer be closed. */
  saving: boolean;
  onClose(): void;
  onFiles(files: { file: File; path?: string }[]): void;
  onAgain(): void;
  onConfirm(): void;
}

const accepted = '.zip,.json,.md,.markdown,.txt';

/** Bringing entries in from another app: choose, preview, then import. */
export function ImportSheet({
  open,
  stage,
  saving,
  onClose,
  onFiles,
  onAgain,
  onConfirm,
}: ImportSheetProps) {
  const chooser = useRef<HTMLInputElement>(null);
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next) onClose();
      }}
      title="Import from another app"
      description="Bring in a Day One export (.zip or .json) or Markdown and text files. You see what will be added before anything is written."
      className="q-sheet--wide q-import"
    >
      <input
        ref={chooser}
        type="file"
        multiple
        accept={accepted}
        hidden
        aria-label="Files to import"
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []).map((file) => ({ file }));
          // Reset, so choosing the same files again still counts as a choice.
          event.target.value = '';
          if (files.length > 0) onFiles(files);
        }}
      />
      {stage.kind === 'choose' && (
        <ChooseStep onBrowse={() => chooser.current?.click()} onFiles={onFiles} onClose={onClose} />
      )}
      {stage.kind === 'reading' && (
        <ProgressStep
          label="Reading your files"
          line={
            stage.total > 0
              ? `Read ${stage.done.toLocaleString('en-US')} of ${stage.total.toLocaleString('en-US')} files.`
              : 'Opening what you chose…'
          }
          done={stage.done}
          total={stage.total}
          onCancel={onClose}
        />
      )}
      {stage.kind === 'error' && (
        <div className="q-import__step">
          <p className="q-import__error" role="alert">
            {stage.message}
          </p>
          <p className="q-import__line">Nothing was imported.</p>
          <footer className="q-dialog__actions">
            <button type="button" className="q-button q-button--quiet" onClick={onClose}>
              Cancel
            </button>
            <button type="button" className="q-button q-button--primary" onClick={onAgain}>
              Choose other files
            </button>
          </footer>
        </div>
      )}
      {stage.kind === 'preview' && (
        <PreviewStep preview={stage.plan.preview} onCancel={onClose} onConfirm={onConfirm} />
      )}
      {stage.kind === 'importing' && (
        <ProgressStep
          label="Importing"
          line={
            stage.progress.stage === 'pictures'
              ? `Taking in pictures: ${stage.progress.done.toLocaleString('en-US')} of ${stage.progress.total.toLocaleString('en-US')}.`
              : `Saving ${entriesText(stage.plan.preview.entryCount)} on this device…`
          }
          done={stage.progress.stage === 'pictures' ? stage.progress.done : 1}
          total={stage.progress.stage === 'pictures' ? stage.progress.total : 0}
          onCancel={saving ? undefined : onClose}
        />
      )}
    </Dialog>
  );
}

function ChooseStep({
  onBrowse,
  onFiles,
  onClose,
}: {
  onBrowse(): void;
  onFiles(files: { file: File; path?: string }[]): void;
  onClose(): void;
}) {
  const { dragging, handlers } = useFileDrop((transfer) => {
    void filesFromDrop(transfer).then((files) => {
      if (files.length > 0) onFiles(files);
    });
  });
  return (
    // The whole step takes a drop, so files let go beside the area are not opened by the page.
    <div className="q-import__step" {...handlers}>
      <button
        type="button"
        className={`q-drop${dragging ? ' is-dragging' : ''}`}
        onClick={onBrowse}
      >
        <FileUp className="q-drop__icon" size={28} strokeWidth={1.5} aria-hidden="true" />
        <span className="q-drop__title">{dragging ? 'Drop them here' : 'Choose files'}</span>
        <span className="q-drop__line">
          Or drop files or a folder here. Several at once is fine.
        </span>
        <span className="q-drop__chip">.zip · .json · .md · .markdown · .txt</span>
      </button>
      <section className="q-sheet__box" aria-label="Before importing">
        <h3 className="q-sheet__box-title">Before importing</h3>
        <ul className="q-sheet__list">
          <li>Day One: export your journals as JSON and choose the .zip it makes.</li>
          <li>Markdown: choose the files, a .zip of the folder, or drop the folder here.</li>
          <li>Imported entries are added; nothing already here is replaced.</li>
        </ul>
      </section>
      <footer className="q-dialog__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onBrowse}>
          Choose files
        </button>
      </footer>
    </div>
  );
}

function ProgressStep({
  label,
  line,
  done,
  total,
  onCancel,
}: {
  label: string;
  line: string;
  done: number;
  total: number;
  /** Absent once the step can no longer be stopped. */
  onCancel: (() => void) | undefined;
}) {
  return (
    <div className="q-import__step">
      {/* Without a total the bar runs without a figure. */}
      <progress
        className="q-import__progress"
        aria-label={label}
        {...(total > 0 ? { value: done, max: total } : {})}
      />
      <p className="q-import__line" role="status">
        {line}
      </p>
      <footer className="q-dialog__actions">
        <button
          type="button"
          className="q-button q-button--quiet"
          disabled={!onCancel}
          onClick={onCancel}
        >
          Cancel
        </button>
      </footer>
    </div>
  );
}

function PreviewStep({
  preview,
  onCancel,
  onConfirm,
}: {
  preview: ImportPreview;
  onCancel(): void;
  onConfirm(): void;
}) {
  const skipped = skipLines(preview.skips);
  const range = preview.dateRange;
  return (
    <div className="q-import__step">
      <dl className="q-import__figures">
        <div>
          <dt>Entries</dt>
          <dd>{preview.entryCount.toLocaleString('en-US')}</dd>
        </div>
        <div>
          <dt>Pictures</dt>
          <dd>{preview.pictureCount.toLocaleString('en-US')}</dd>
        </div>
        <div>
          <dt>Already here</dt>
          <dd>{preview.alreadyHere.toLocaleString('en-US')}</dd>
        </div>
      </dl>
      <p className="q-import__line">
        {range
          ? range.from.slice(0, 10) === range.to.slice(0, 10)
            ? `Dated ${previewDate(range.from)}.`
            : `From ${previewDate(range.from)} to ${previewDate(range.to)}.`
          : preview.alreadyHere > 0
            ? 'Everything here was imported before. Nothing new to add.'
            : 'Nothing in what you chose can be imported.'}
      </p>

      <ChipGroup
        id="q-import-journals"
        title="Journals"
        chips={preview.journals.map((journal) => ({
          key: journal.name,
          label: `${journal.name} · ${entriesText(journal.entryCount)}`,
          color: journal.color,
          isNew: journal.isNew,
        }))}
      />
      <ChipGroup
        id="q-import-topics"
        title="Topics"
        chips={preview.topics.map((topic) => ({
          key: topic.id,
          label: topic.label,
          isNew: topic.isNew,
        }))}
      />

      {skipped.length > 0 && (
        <section className="q-sheet__box" aria-label="Left out">
          <h3 className="q-sheet__box-title">Left out</h3>
          <ul className="q-sheet__list">
            {skipped.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
        </section>
      )}

      {preview.samples.length > 0 && (
        <section className="q-import__group" aria-labelledby="q-import-samples">
          <h3 id="q-import-samples" className="q-sheet__box-title">
            {preview.samples.length === preview.entryCount
              ? 'As they will look'
              : `The first ${preview.samples.length} as they will look`}
          </h3>
          <ol className="q-import__samples">
            {preview.samples.map((sample) => (
              <li key={sample.id} className="q-import__sample">
                <div className="q-import__sample-head">
                  <span className="q-import__sample-title">{sample.title || 'Untitled'}</span>
                  <span className="q-import__sample-date">{previewDate(sample.date)}</span>
                </div>
                <div className="q-import__sample-meta">
                  <span
                    className="q-import__dot"
                    style={{ background: sample.color }}
                    aria-hidden="true"
                  />
                  {sample.journal}
                  {sample.topics.length > 0 && ` · ${sample.topics.join(', ')}`}
                  {sample.pictureCount > 0 &&
                    ` · ${sample.pictureCount} ${sample.pictureCount === 1 ? 'picture' : 'pictures'}`}
                </div>
                {sample.excerpt && <p className="q-import__sample-text">{sample.excerpt}</p>}
              </li>
            ))}
          </ol>
        </section>
      )}

      <footer className="q-dialog__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
          Cancel
        </button>
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={preview.entryCount === 0}
          onClick={onConfirm}
        >
          {importButtonText(preview.entryCount)}
        </button>
      </footer>
    </div>
  );
}

/** A titled row of chips, each marked "new" when the import creates it; nothing when empty. */
function ChipGroup({
  id,
  title,
  chips,
}: {
  id: string;
  title: string;
  chips: { key: string; label: string; color?: string; isNew: boolean }[];
}) {
  if (chips.length === 0) return null;
  return (
    <section className="q-import__group" aria-labelledby={id}>
      <h3 id={id} className="q-sheet__box-title">
        {title}
      </h3>
      <ul className="q-import__chips">
        {chips.map((chip) => (
          <li key={chip.key} className="q-import__chip">
            {chip.color && (
              <span
                className="q-import__dot"
                style={{ background: chip.color }}
                aria-hidden="true"
              />
            )}
            {chip.label}
            {chip.isNew && <span className="q-import__new">new</span>}
          </li>
        ))}
      </ul>
    </section>
  );
}
