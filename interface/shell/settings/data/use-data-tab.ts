// The Data tab's behaviour: what it shows, the sheets of each action and the one runner every
// confirmed action goes through. The screen over it only draws.

import { useCallback, useEffect, useMemo, useRef, useState, type ChangeEvent } from 'react';
import {
  checkBackupFile,
  checkRestoreSize,
  clearAiHistoryConfirmed,
  clearDrafts,
  deleteLocalDataConfirmed,
  downloadDataExport,
  downloadEncryptedBackup,
  emptyStorageSummary,
  forgetCloudKeys,
  nextTask,
  removeProviderProfiles,
  restoreCheckedBackup,
  storageSummary,
  storedCloudProviderIds,
  storedItemsInventory,
  type CheckedBackup,
  type StorageSummary,
  type StoredItemsInventory,
  type WorkspaceLists,
} from '../../../ai/data-tools';
import { useAiPrefs } from '../../../ai';
import { putBackOffer, putBackWorkspace, type PutBackOffer } from '../../../foundation';
import { useJournals } from '../../../journal/store/use-journals';
import { importedText, outcomeItems, type ImportOutcome } from '../../../workspace/import';
import { useTheme } from '../../theme';
import type { OutcomeRequest } from '../sheets/sheet-requests';
import { useSheetSteps } from '../sheets/use-sheet-steps';
import { useLanguage, type Language } from '../../../ui';
import {
  confirmation,
  dropZone,
  failureStatus,
  forgetKeysWarning,
  initialStatus,
  outcome as outcomeOf,
  ownStatus,
  passphraseRequest,
  restoreOutcome,
  shownItemLimit,
  successStatus,
  type CleanUpAction,
  type MetricId,
  type RestoreKind,
  type StatusLine,
} from './data-texts';
import { dataStrings } from './strings';

export interface DataSnapshot {
  summary: StorageSummary;
  /** Each list holds only the items a detail panel shows. */
  inventory: StoredItemsInventory;
  /** The workspace from before the last restore, while it can still be put back. */
  putBack: PutBackOffer | null;
}

const emptyInventory: StoredItemsInventory = {
  entries: [],
  journals: [],
  privateEntries: [],
  aiExcludedEntries: [],
  aiRequests: [],
  chatSessions: [],
  entryDrafts: [],
  providers: [],
};

/**
 * What storage holds now, with the journal store's lists standing in for the journals and
 * entries. A read that fails shows nothing rather than stopping the tab.
 */
export function readSnapshot(
  lists: WorkspaceLists,
  language: Language,
  _read?: number,
): DataSnapshot {
  try {
    return {
      summary: storageSummary(new Date(), lists),
      inventory: storedItemsInventory({ limit: shownItemLimit, lists, language }),
      putBack: putBackOffer(),
    };
  } catch (error) {
    console.warn('Quenby could not read what is stored on this device.', error);
    return { summary: { ...emptyStorageSummary }, inventory: emptyInventory, putBack: null };
  }
}

/** Resolves once the busy state has been painted. */
function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => {
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      resolve();
    };
    // A hidden window draws no frames; the timer keeps the action from waiting for one.
    window.setTimeout(finish, 100);
    window.requestAnimationFrame(() => window.setTimeout(finish, 0));
  });
}

/** A step that changes stored data; it may end with an outcome sheet. */
type Action = () => Promise<OutcomeRequest | void> | OutcomeRequest | void;

export function useDataTab() {
  const journals = useJournals();
  const prefs = useAiPrefs();
  const { followStored } = useTheme();
  const sheets = useSheetSteps();
  const { language } = useLanguage();
  const lists = useMemo<WorkspaceLists>(
    () => ({ journals: journals.journals, entries: journals.entries }),
    [journals.journals, journals.entries],
  );
  // Read again whenever the journal store changes, and after every action.
  const [reads, setReads] = useState(0);
  const snapshot = useMemo(() => readSnapshot(lists, language, reads), [lists, language, reads]);
  const [selected, setSelected] = useState<MetricId | null>(null);
  const [status, setStatus] = useState<StatusLine>(() => initialStatus);
  const [busy, setBusy] = useState(false);
  const [backupOpen, setBackupOpen] = useState(false);
  const standardChooser = useRef<HTMLInputElement>(null);
  const encryptedChooser = useRef<HTMLInputElement>(null);

  const refresh = useCallback(() => setReads((count) => count + 1), []);

  // The stores hold copies of what an action may have replaced: without a reload a screen
  // would keep showing, and later write back, the old data.
  const reloadStores = useCallback(() => {
    prefs.reload();
    journals.reload();
  }, [prefs, journals]);

  const run = useCallback(
    async (doneText: StatusLine, action: Action) => {
      setBusy(true);
      await afterNextPaint();
      let outcome: OutcomeRequest | void = undefined;
      let text = doneText;
      let ok = true;
      try {
        outcome = await action();
      } catch (error) {
        ok = false;
        text = failureStatus(error);
      }
      // Each in a task of its own: a long journal makes every one of them a large piece of work.
      await nextTask();
      reloadStores();
      await nextTask();
      setStatus(() => text);
      refresh();
      setBusy(false);
      if (ok && outcome) sheets.show({ kind: 'outcome', request: outcome });
    },
    [reloadStores, refresh, sheets],
  );

  // The import sheet reads the lists as they are at the moment it needs them.
  const latestLists = useRef(lists);
  useEffect(() => {
    latestLists.current = lists;
  }, [lists]);
  const currentLists = useCallback(() => latestLists.current, []);

  /** An import has written its entries and the vault holds them: the stores read them again. */
  const importDone = useCallback(
    async (outcome: ImportOutcome) => {
      await nextTask();
      reloadStores();
      await nextTask();
      setStatus(() => ownStatus((shown) => importedText(outcome.added, shown)));
      refresh();
      sheets.later(() =>
        sheets.show({
          kind: 'outcome',
          request: {
            title: dataStrings.textIn(language).t('outcome.importTitle'),
            body: importedText(outcome.added, language),
            items: outcomeItems(outcome, language),
          },
        }),
      );
    },
    [reloadStores, refresh, sheets, language],
  );

  // Every clean-up says it is done only once the vault has confirmed every key it touched.
  const cleanUpSteps: Record<CleanUpAction, Action> = {
    clearHistory: async () => {
      await clearAiHistoryConfirmed();
      return outcomeOf('clearHistory', language);
    },
    clearDrafts: async () => {
      await clearDrafts();
      return outcomeOf('clearDrafts', language);
    },
    forgetKeys: async () => {
      await forgetCloudKeys();
      return outcomeOf('forgetKeys', language);
    },
    removeProviders: async () => {
      await removeProviderProfiles({ local: true, cloud: true });
      return outcomeOf('removeProviders', language);
    },
    deleteData: async () => {
      // Read before anything is removed. The keys go once the vault has confirmed the rest, so a
      // refusal that changed nothing leaves them too; the key store is not waited for.
      const ids = storedCloudProviderIds();
      await deleteLocalDataConfirmed({ includePreferences: false });
      forgetCloudKeys(ids).catch((error: unknown) => console.warn(forgetKeysWarning, error));
      return outcomeOf('deleteData', language);
    },
  };

  const askCleanUp = (action: CleanUpAction) =>
    sheets.show({
      kind: 'confirmation',
      request: {
        ...confirmation(action, language),
        onConfirm: () =>
          void run(
            ownStatus((shown) => successStatus(action, shown)),
            cleanUpSteps[action],
          ),
      },
    });

  const restore = (checked: CheckedBackup, passphrase?: string) =>
    run(
      ownStatus((shown) => successStatus(checked.kind, shown)),
      async () => {
        try {
          const { renamedEntries } = await restoreCheckedBackup(checked, passphrase);
          return restoreOutcome(checked.kind, renamedEntries, language);
        } finally {
          // A restore that was put back leaves the theme as it was; one that went through may
          // have brought its own, or none.
          followStored();
        }
      },
    );

  const confirmRestore = (checked: CheckedBackup, passphrase?: string) =>
    sheets.show({
      kind: 'confirmation',
      request: {
        ...confirmation(checked.kind, language),
        onConfirm: () => void restore(checked, passphrase),
      },
    });

  /**
   * A file was chosen for a restore: refused when too large, read and checked, and only a backup
   * of the kind asked for goes on to the next sheet.
   */
  const takeRestoreFile = async (kind: RestoreKind, file: File) => {
    let checked: CheckedBackup;
    setBusy(true);
    try {
      checkRestoreSize(file, kind);
      checked = await checkBackupFile(file, kind);
    } catch (error) {
      setStatus(() => failureStatus(error));
      return;
    } finally {
      setBusy(false);
    }
    if (checked.kind === 'standard') {
      confirmRestore(checked);
      return;
    }
    sheets.show({
      kind: 'passphrase',
      request: {
        ...passphraseRequest('restoreBackup', language),
        onSubmit: (passphrase) => confirmRestore(checked, passphrase),
      },
    });
  };

  const askPutBack = (offer: PutBackOffer) =>
    sheets.show({
      kind: 'confirmation',
      request: {
        ...confirmation('putBack', language),
        onConfirm: () =>
          void run(
            ownStatus((shown) => successStatus('putBack', shown)),
            async () => {
              try {
                await putBackWorkspace(offer.id);
                return outcomeOf('putBack', language);
              } finally {
                followStored();
              }
            },
          ),
      },
    });

  const chooser = (kind: RestoreKind) =>
    kind === 'standard' ? standardChooser.current : encryptedChooser.current;

  const askRestoreFile = (kind: RestoreKind) =>
    sheets.show({
      kind: 'dropZone',
      request: {
        ...dropZone(kind, language),
        onBrowse: () => chooser(kind)?.click(),
        // Only the first file of a drop counts.
        onFiles: (files) => {
          const [file] = files;
          if (file) sheets.step(() => void takeRestoreFile(kind, file));
        },
      },
    });

  const onChooserChange = (kind: RestoreKind) => (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Reset, so choosing the same file again still counts as a choice.
    event.target.value = '';
    if (file) sheets.step(() => void takeRestoreFile(kind, file));
  };

  const plainBackup = async () => {
    // Not a change to stored data, so no runner: the tab is only marked busy while the file is
    // written, and a failure leaves the status as it was.
    setBusy(true);
    try {
      const file = await downloadDataExport({}, new Date(), lists);
      setStatus(() =>
        ownStatus((shown) =>
          dataStrings.textIn(shown).t('exportPrepared', { file: file.filename }),
        ),
      );
      refresh();
    } catch (error) {
      console.warn('Quenby could not prepare the export.', error);
    } finally {
      setBusy(false);
    }
  };

  const askBackupPassphrase = () =>
    sheets.show({
      kind: 'passphrase',
      request: {
        ...passphraseRequest('createBackup', language),
        onSubmit: (passphrase) =>
          void run(
            ownStatus((shown) => successStatus('encryptedBackup', shown)),
            async () => {
              await downloadEncryptedBackup(passphrase, {}, new Date(), lists);
            },
          ),
      },
    });

  /** Leaves the backup dialog and takes the next step after the pause. */
  const fromBackupDialog = (next: () => void) => {
    setBackupOpen(false);
    sheets.later(next);
  };

  return {
    snapshot,
    selected,
    select: (id: MetricId) => setSelected((current) => (current === id ? null : id)),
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
    createBackup: (protect: boolean) =>
      fromBackupDialog(() => (protect ? askBackupPassphrase() : void plainBackup())),
    startRestore: (kind: RestoreKind) => fromBackupDialog(() => askRestoreFile(kind)),
    askCleanUp,
    askPutBack,
    standardChooser,
    encryptedChooser,
    onChooserChange,
  };
}
