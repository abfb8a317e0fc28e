import { useMemo, useState, type ComponentType } from 'react';
import { downloadJournalForAiFile, type JournalFileScope } from '../../../ai/context';
import { useJournals } from '../../../journal';
import { ConfirmationSheet } from '../sheets/ConfirmationSheet';
import { DropZoneSheet } from '../sheets/DropZoneSheet';
import { OutcomeSheet } from '../sheets/OutcomeSheet';
import { PassphraseSheet } from '../sheets/PassphraseSheet';
import { AutoBackupCard } from './AutoBackupCard';
import { BackupDialog } from './BackupDialog';
import { ImportSheet } from './ImportSheet';
import { DataOverview } from './DataOverview';
import { useLanguage } from '../../../ui';
import {
  markdownOutcome,
  ownStatus,
  putBackLabel,
  putBackText,
  type CleanUpAction,
} from './data-texts';
import { dataStrings } from './strings';
import { useDataTab } from './use-data-tab';
import { useImport } from './use-import';
import './data.css';

/** The browser-AI dialog's choice, kept by the tab while it is shown. */
export interface BrowserAiExportChoice {
  scope: JournalFileScope;
  /** Calendar dates as a date field gives them (2026-03-09), or empty. */
  dateFrom: string;
  dateTo: string;
}

/** What the tab hands the browser-AI dialog. */
export interface BrowserAiDialogProps {
  open: boolean;
  choice: BrowserAiExportChoice;
  onChoiceChange(choice: BrowserAiExportChoice): void;
  onClose(): void;
  /** Builds and downloads the Markdown file for the current choice; the tab reports the outcome. */
  onDownload(): void;
}

export interface DataTabProps {
  /**
   * The browser-AI export dialog. Until one is given, "Prepare Markdown" stays unavailable.
   */
  browserAiDialog?: ComponentType<BrowserAiDialogProps>;
}

const initialChoice: BrowserAiExportChoice = { scope: 'recent30', dateFrom: '', dateTo: '' };

const cleanUpActions: readonly Exclude<CleanUpAction, 'deleteData'>[] = [
  'clearHistory',
  'clearDrafts',
  'forgetKeys',
  'removeProviders',
];

/** The "Data" tab: what is stored, and every whole-workspace action. */
export function DataTab({ browserAiDialog: BrowserAiDialog }: DataTabProps) {
  const {
    snapshot,
    selected,
    select,
    status,
    setStatus,
    busy,
    setBusy,
    refresh,
    sheets,
    currentLists,
    importDone,
    backupOpen,
    setBackupOpen,
    createBackup,
    startRestore,
    askCleanUp,
    askPutBack,
    standardChooser,
    encryptedChooser,
    onChooserChange,
  } = useDataTab();
  const { putBack } = snapshot;
  const { journals, entries } = useJournals();
  const lists = useMemo(() => ({ journals, entries }), [journals, entries]);
  const [browserAiOpen, setBrowserAiOpen] = useState(false);
  const [choice, setChoice] = useState(initialChoice);
  const { sheet, step, close, later, show } = sheets;
  const { language } = useLanguage();
  const words = dataStrings.useTable();
  const importer = useImport({
    lists: currentLists,
    setBusy,
    onImported: (outcome) => void importDone(outcome),
  });

  const downloadMarkdown = () => {
    let file;
    try {
      file = downloadJournalForAiFile(
        { scope: choice.scope, dateFrom: choice.dateFrom, dateTo: choice.dateTo },
        { lists: { journals, entries }, language },
      );
    } catch (error) {
      console.warn('Quenby could not prepare the Markdown file.', error);
      return;
    }
    setBrowserAiOpen(false);
    const { outcome } = markdownOutcome(file, language);
    setStatus(() => ownStatus((shown) => markdownOutcome(file, shown).status));
    refresh();
    later(() => show({ kind: 'outcome', request: outcome }));
  };

  return (
    <div className="q-data" aria-busy={busy}>
      <DataOverview
        summary={snapshot.summary}
        inventory={snapshot.inventory}
        status={status(language)}
        selected={selected}
        onSelect={select}
      />

      {putBack && (
        <section className="q-data__put-back" aria-labelledby="q-data-put-back">
          <div>
            <h3 id="q-data-put-back" className="q-data__group-title">
              {putBack.kind === 'import' ? words.putBack.importTitle : words.putBack.restoreTitle}
            </h3>
            <p className="q-data__group-text">
              {putBackText(putBack.kind, putBack.finishedAt, putBack.until, language)}
            </p>
          </div>
          <button
            type="button"
            className="q-button q-button--outline"
            disabled={busy}
            onClick={() => askPutBack(putBack)}
          >
            {putBackLabel(putBack.kind, language)}
          </button>
        </section>
      )}

      <section className="q-data__group" aria-labelledby="q-data-tools">
        <header className="q-data__group-head">
          <h3 id="q-data-tools" className="q-data__group-title">
            {words.tools.title}
          </h3>
          <p className="q-data__group-text">{words.tools.text}</p>
        </header>
        <div className="q-data__cards">
          <ActionCard
            title={words.tools.markdownTitle}
            text={words.tools.markdownText}
            button={words.tools.markdownButton}
            disabled={busy || snapshot.summary.entryCount === 0 || !BrowserAiDialog}
            onPress={() => setBrowserAiOpen(true)}
          />
          <ActionCard
            title={words.tools.backupTitle}
            text={words.tools.backupText}
            button={words.tools.open}
            disabled={busy}
            onPress={() => setBackupOpen(true)}
          />
          <AutoBackupCard lists={lists} busy={busy} />
          <ActionCard
            title={words.tools.importTitle}
            text={words.tools.importText}
            button={words.tools.importButton}
            disabled={busy}
            onPress={importer.start}
          />
        </div>
      </section>

      <section className="q-data__group" aria-labelledby="q-data-clean">
        <header className="q-data__group-head">
          <h3 id="q-data-clean" className="q-data__group-title">
            {words.clean.title}
          </h3>
          <p className="q-data__group-text">{words.clean.text}</p>
        </header>
        <div className="q-data__cards">
          {cleanUpActions.map((action) => (
            <ActionCard
              key={action}
              title={words.clean[action].title}
              text={words.clean[action].text}
              button={words.clean[action].button}
              disabled={busy}
              onPress={() => askCleanUp(action)}
            />
          ))}
        </div>
      </section>

      <section className="q-data__danger" aria-labelledby="q-data-delete">
        <div>
          <h3 id="q-data-delete" className="q-data__group-title">
            {words.danger.title}
          </h3>
          <p className="q-data__group-text">{words.danger.text}</p>
        </div>
        <button
          type="button"
          className="q-button q-button--destructive"
          disabled={busy}
          onClick={() => askCleanUp('deleteData')}
        >
          {words.danger.button}
        </button>
      </section>

      {/* One hidden chooser per restore kind; each is reset after a pick. */}
      <input
        ref={standardChooser}
        type="file"
        accept=".json,application/json"
        hidden
        aria-label={words.choosers.standard}
        onChange={onChooserChange('standard')}
      />
      <input
        ref={encryptedChooser}
        type="file"
        accept=".json,application/json"
        hidden
        aria-label={words.choosers.encrypted}
        onChange={onChooserChange('encrypted')}
      />

      <ImportSheet
        open={importer.open}
        stage={importer.stage}
        saving={importer.saving}
        onClose={importer.close}
        onFiles={importer.preview}
        onAgain={importer.again}
        onConfirm={() => {
          if (importer.stage.kind === 'preview') importer.confirm(importer.stage.plan);
        }}
      />
      <BackupDialog
        open={backupOpen}
        onOpenChange={setBackupOpen}
        busy={busy}
        onCreateBackup={createBackup}
        onRestore={startRestore}
      />
      {BrowserAiDialog && (
        <BrowserAiDialog
          open={browserAiOpen}
          choice={choice}
          onChoiceChange={setChoice}
          onClose={() => setBrowserAiOpen(false)}
          onDownload={downloadMarkdown}
        />
      )}
      <ConfirmationSheet
        request={sheet?.kind === 'confirmation' ? sheet.request : null}
        onClose={close}
        onConfirm={(request) => step(request.onConfirm)}
      />
      <PassphraseSheet
        request={sheet?.kind === 'passphrase' ? sheet.request : null}
        onClose={close}
        onSubmit={(request, passphrase) => step(() => request.onSubmit(passphrase))}
      />
      <DropZoneSheet request={sheet?.kind === 'dropZone' ? sheet.request : null} onClose={close} />
      <OutcomeSheet request={sheet?.kind === 'outcome' ? sheet.request : null} onClose={close} />
    </div>
  );
}

function ActionCard({
  title,
  text,
  button,
  badge,
  disabled,
  onPress,
}: {
  title: string;
  text: string;
  button: string;
  badge?: string;
  disabled: boolean;
  onPress?(): void;
}) {
  return (
    <article className="q-data__card">
      <div className="q-data__card-head">
        <h4 className="q-data__card-title">{title}</h4>
        {badge && <span className="q-data__badge">{badge}</span>}
      </div>
      <p className="q-data__card-text">{text}</p>
      <button
        type="button"
        className="q-button q-data__card-button"
        disabled={disabled}
        onClick={onPress}
      >
        {button}
      </button>
    </article>
  );
}
