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
import { markdownOutcome, putBackLabel, putBackText, type CleanUpAction } from './data-texts';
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

const cleanUpCards: ReadonlyArray<{
  action: CleanUpAction;
  title: string;
  text: string;
  button: string;
}> = [
  {
    action: 'clearHistory',
    title: 'AI history',
    text: 'Clear AI request records and saved AI chats.',
    button: 'Clear AI history',
  },
  {
    action: 'clearDrafts',
    title: 'Drafts',
    text: 'Clear unfinished entry drafts saved locally.',
    button: 'Clear drafts',
  },
  {
    action: 'forgetKeys',
    title: 'Provider keys',
    text: 'Remove only the secret API keys. Provider names and model choices stay.',
    button: 'Forget keys',
  },
  {
    action: 'removeProviders',
    title: 'Provider profiles',
    text: 'Remove the provider setup itself, including labels, models, and saved keys.',
    button: 'Remove providers',
  },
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
        { lists: { journals, entries } },
      );
    } catch (error) {
      console.warn('Quenby could not prepare the Markdown file.', error);
      return;
    }
    setBrowserAiOpen(false);
    const { status: outcomeStatus, outcome } = markdownOutcome(file);
    setStatus(outcomeStatus);
    refresh();
    later(() => show({ kind: 'outcome', request: outcome }));
  };

  return (
    <div className="q-data" aria-busy={busy} lang="en">
      <DataOverview
        summary={snapshot.summary}
        inventory={snapshot.inventory}
        status={status}
        selected={selected}
        onSelect={select}
      />

      {putBack && (
        <section className="q-data__put-back" aria-labelledby="q-data-put-back">
          <div>
            <h3 id="q-data-put-back" className="q-data__group-title">
              {putBack.kind === 'import' ? 'Before the import' : 'Before the restore'}
            </h3>
            <p className="q-data__group-text">
              {putBackText(putBack.kind, putBack.finishedAt, putBack.until)}
            </p>
          </div>
          <button
            type="button"
            className="q-button q-button--outline"
            disabled={busy}
            onClick={() => askPutBack(putBack)}
          >
            {putBackLabel(putBack.kind)}
          </button>
        </section>
      )}

      <section className="q-data__group" aria-labelledby="q-data-tools">
        <header className="q-data__group-head">
          <h3 id="q-data-tools" className="q-data__group-title">
            Data tools
          </h3>
          <p className="q-data__group-text">Export, back up, and prepare for moving data.</p>
        </header>
        <div className="q-data__cards">
          <ActionCard
            title="Browser AI Markdown"
            text="Choose entries, then download a clean .md file. Private and AI-excluded entries stay out."
            button="Prepare Markdown"
            disabled={busy || snapshot.summary.entryCount === 0 || !BrowserAiDialog}
            onPress={() => setBrowserAiOpen(true)}
          />
          <ActionCard
            title="Backup and restore"
            text="Make a backup, create an encrypted copy, or restore a previous Quenby backup."
            button="Open"
            disabled={busy}
            onPress={() => setBackupOpen(true)}
          />
          <AutoBackupCard lists={lists} busy={busy} />
          <ActionCard
            title="Import from another app"
            text="Bring in a Day One export or Markdown and text files. You see a preview before anything is added."
            button="Import…"
            disabled={busy}
            onPress={importer.start}
          />
        </div>
      </section>

      <section className="q-data__group" aria-labelledby="q-data-clean">
        <header className="q-data__group-head">
          <h3 id="q-data-clean" className="q-data__group-title">
            Clean up
          </h3>
          <p className="q-data__group-text">
            Remove specific local traces without deleting everything.
          </p>
        </header>
        <div className="q-data__cards">
          {cleanUpCards.map((card) => (
            <ActionCard
              key={card.action}
              title={card.title}
              text={card.text}
              button={card.button}
              disabled={busy}
              onPress={() => askCleanUp(card.action)}
            />
          ))}
        </div>
      </section>

      <section className="q-data__danger" aria-labelledby="q-data-delete">
        <div>
          <h3 id="q-data-delete" className="q-data__group-title">
            Delete local data
          </h3>
          <p className="q-data__group-text">
            Removes journal data, AI settings, chats, drafts, and cloud key material.
          </p>
        </div>
        <button
          type="button"
          className="q-button q-button--destructive"
          disabled={busy}
          onClick={() => askCleanUp('deleteData')}
        >
          Delete data
        </button>
      </section>

      {/* One hidden chooser per restore kind; each is reset after a pick. */}
      <input
        ref={standardChooser}
        type="file"
        accept=".json,application/json"
        hidden
        aria-label="Quenby backup file"
        onChange={onChooserChange('standard')}
      />
      <input
        ref={encryptedChooser}
        type="file"
        accept=".json,application/json"
        hidden
        aria-label="Encrypted Quenby backup file"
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
