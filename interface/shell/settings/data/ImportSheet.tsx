import { FileUp } from 'lucide-react';
import { useRef } from 'react';
import { builtInJournals } from '../../../journal/built-in-journals';
import { vocabularyIn } from '../../../journal/vocabulary-text';
import {
  Dialog,
  formatNumber,
  Sentence,
  sentenceIn,
  useLanguage,
  type Language,
} from '../../../ui';
import {
  entriesText,
  filesFromDrop,
  importButtonText,
  previewDate,
  skipLines,
  type ImportPreview,
} from '../../../workspace/import';
import { useFileDrop } from '../sheets/use-file-drop';
import { dataStrings } from './strings';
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

const everydayName = builtInJournals()[0]?.name;

/** The journal every workspace starts with keeps its first name in English; it is shown in the interface language. */
function journalShown(name: string, isNew: boolean, language: Language): string {
  return !isNew && name === everydayName ? sentenceIn(language, name).text : name;
}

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
  const { language } = useLanguage();
  const { t } = dataStrings.useText();
  const number = (value: number) => formatNumber(language, value);
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next) onClose();
      }}
      title={t('import.title')}
      description={t('import.description')}
      className="q-sheet--wide q-import"
    >
      <input
        ref={chooser}
        type="file"
        multiple
        accept={accepted}
        hidden
        aria-label={t('import.filesLabel')}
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
          label={t('import.reading')}
          line={
            stage.total > 0
              ? t('import.readCount', { done: number(stage.done), total: number(stage.total) })
              : t('import.opening')
          }
          done={stage.done}
          total={stage.total}
          onCancel={onClose}
        />
      )}
      {stage.kind === 'error' && (
        <div className="q-import__step">
          <p className="q-import__error" role="alert">
            <Sentence text={stage.message ?? t('import.failure')} />
          </p>
          <p className="q-import__line">{t('import.nothingImported')}</p>
          <footer className="q-dialog__actions">
            <button type="button" className="q-button q-button--quiet" onClick={onClose}>
              {t('import.cancel')}
            </button>
            <button type="button" className="q-button q-button--primary" onClick={onAgain}>
              {t('import.chooseOther')}
            </button>
          </footer>
        </div>
      )}
      {stage.kind === 'preview' && (
        <PreviewStep preview={stage.plan.preview} onCancel={onClose} onConfirm={onConfirm} />
      )}
      {stage.kind === 'importing' && (
        <ProgressStep
          label={t('import.importing')}
          line={
            stage.progress.stage === 'pictures'
              ? t('import.pictures', {
                  done: number(stage.progress.done),
                  total: number(stage.progress.total),
                })
              : t('import.saving', {
                  entries: entriesText(stage.plan.preview.entryCount, language),
                })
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
  const { t } = dataStrings.useText();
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
        <span className="q-drop__title">
          {dragging ? t('import.dropHere') : t('import.chooseFiles')}
        </span>
        <span className="q-drop__line">{t('import.dropLine')}</span>
        <span className="q-drop__chip">.zip · .json · .md · .markdown · .txt</span>
      </button>
      <section className="q-sheet__box" aria-label={t('import.beforeImporting')}>
        <h3 className="q-sheet__box-title">{t('import.beforeImporting')}</h3>
        <ul className="q-sheet__list">
          <li>{t('import.hints.dayOne')}</li>
          <li>{t('import.hints.markdown')}</li>
          <li>{t('import.hints.added')}</li>
        </ul>
      </section>
      <footer className="q-dialog__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onClose}>
          {t('import.cancel')}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onBrowse}>
          {t('import.chooseFiles')}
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
  const { t } = dataStrings.useText();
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
          {t('import.cancel')}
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
  const { language } = useLanguage();
  const { t, plural } = dataStrings.useText();
  const number = (value: number) => formatNumber(language, value);
  const skipped = skipLines(preview.skips, language);
  const vocabulary = vocabularyIn(language);
  const topicShown = new Map(preview.topics.map((topic) => [topic.label, vocabulary.topic(topic)]));
  const newJournals = new Set(
    preview.journals.filter((journal) => journal.isNew).map((journal) => journal.name),
  );
  const range = preview.dateRange;
  return (
    <div className="q-import__step">
      <dl className="q-import__figures">
        <div>
          <dt>{t('import.entries')}</dt>
          <dd>{number(preview.entryCount)}</dd>
        </div>
        <div>
          <dt>{t('import.pictureCount')}</dt>
          <dd>{number(preview.pictureCount)}</dd>
        </div>
        <div>
          <dt>{t('import.alreadyHere')}</dt>
          <dd>{number(preview.alreadyHere)}</dd>
        </div>
      </dl>
      <p className="q-import__line">
        {range
          ? range.from.slice(0, 10) === range.to.slice(0, 10)
            ? t('import.dated', { date: previewDate(range.from, language) })
            : t('import.range', {
                from: previewDate(range.from, language),
                to: previewDate(range.to, language),
              })
          : preview.alreadyHere > 0
            ? t('import.allBefore')
            : t('import.nothing')}
      </p>

      <ChipGroup
        id="q-import-journals"
        title={t('import.journals')}
        chips={preview.journals.map((journal) => ({
          key: journal.name,
          label: `${journalShown(journal.name, journal.isNew, language)} · ${entriesText(journal.entryCount, language)}`,
          color: journal.color,
          isNew: journal.isNew,
        }))}
      />
      <ChipGroup
        id="q-import-topics"
        title={t('import.topics')}
        chips={preview.topics.map((topic) => ({
          key: topic.id,
          label: vocabulary.topic(topic),
          isNew: topic.isNew,
        }))}
      />

      {skipped.length > 0 && (
        <section className="q-sheet__box" aria-label={t('import.leftOut')}>
          <h3 className="q-sheet__box-title">{t('import.leftOut')}</h3>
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
              ? t('import.allSamples')
              : t('import.firstSamples', { count: number(preview.samples.length) })}
          </h3>
          <ol className="q-import__samples">
            {preview.samples.map((sample) => (
              <li key={sample.id} className="q-import__sample">
                <div className="q-import__sample-head">
                  <span className="q-import__sample-title">
                    {sample.title || t('import.untitled')}
                  </span>
                  <span className="q-import__sample-date">
                    {previewDate(sample.date, language)}
                  </span>
                </div>
                <div className="q-import__sample-meta">
                  <span
                    className="q-import__dot"
                    style={{ background: sample.color }}
                    aria-hidden="true"
                  />
                  {journalShown(sample.journal, newJournals.has(sample.journal), language)}
                  {sample.topics.length > 0 &&
                    ` · ${sample.topics.map((label) => topicShown.get(label) ?? label).join(', ')}`}
                  {sample.pictureCount > 0 &&
                    ` · ${plural('import.samplePictures', sample.pictureCount)}`}
                </div>
                {sample.excerpt && <p className="q-import__sample-text">{sample.excerpt}</p>}
              </li>
            ))}
          </ol>
        </section>
      )}

      <footer className="q-dialog__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
          {t('import.cancel')}
        </button>
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={preview.entryCount === 0}
          onClick={onConfirm}
        >
          {importButtonText(preview.entryCount, language)}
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
  const { t } = dataStrings.useText();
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
            {chip.isNew && <span className="q-import__new">{t('import.isNew')}</span>}
          </li>
        ))}
      </ul>
    </section>
  );
}
