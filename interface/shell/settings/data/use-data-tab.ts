// The Data tab's behaviour: what it shows, the sheets of each action and the one runner every
// confirmed action goes through. The screen over it only draws.

import { useCallback, useMemo, useRef, useState, type ChangeEvent } from 'react';
import {
  checkRestoreSize,
  clearAiRequestHistory,
  clearChatSessions,
  clearDrafts,
  deleteLocalData,
  downloadDataExport,
  downloadEncryptedBackup,
  emptyStorageSummary,
  forgetCloudKeys,
  importDataFile,
  nextTask,
  removeProviderProfiles,
  restoreEncryptedBackup,
  storageSummary,
  storedCloudProviderIds,
  storedItemsInventory,
  type StorageSummary,
  type StoredItemsInventory,
  type WorkspaceLists,
} from '../../../ai/data-tools';
import { useAiPrefs } from '../../../ai';
import { readStoredText, storageKeys } from '../../../foundation';
import { useJournals } from '../../../journal/store/use-journals';
import { isTheme, useTheme } from '../../theme';
import type { OutcomeRequest } from '../sheets/sheet-requests';
import { useSheetSteps } from '../sheets/use-sheet-steps';
import {
  confirmations,
  dropZones,
  fallbackActionError,
  forgetKeysWarning,
  initialDataStatus,
  outcomes,
  passphraseRequests,
  shownItemLimit,
  successStatus,
  type CleanUpAction,
  type MetricId,
  type RestoreKind,
} from './data-texts';

export interface DataSnapshot {
  summary: StorageSummary;
  /** Each list holds only the items a detail panel shows. */
  inventory: StoredItemsInventory;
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
export function readSnapshot(lists: WorkspaceLists, _read?: number): DataSnapshot {
  try {
    return {
      summary: storageSummary(new Date(), lists),
      inventory: storedItemsInventory({ limit: shownItemLimit, lists }),
    };
  } catch (error) {
    console.warn('Quenby could not read what is stored on this device.', error);
    return { summary: { ...emptyStorageSummary }, inventory: emptyInventory };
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
  const { theme, setTheme } = useTheme();
  const sheets = useSheetSteps();
  const lists = useMemo<WorkspaceLists>(
    () => ({ journals: journals.journals, entries: journals.entries }),
    [journals.journals, journals.entries],
  );
  // Read again whenever the journal store changes, and after every action.
  const [reads, setReads] = useState(0);
  const snapshot = useMemo(() => readSnapshot(lists, reads), [lists, reads]);
  const [selected, setSelected] = useState<MetricId | null>(null);
  const [status, setStatus] = useState(initialDataStatus);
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
    async (doneText: string, action: Action) => {
      setBusy(true);
      await afterNextPaint();
      let outcome: OutcomeRequest | void = undefined;
      let text = doneText;
      let ok = true;
      try {
        outcome = await action();
      } catch (error) {
        ok = false;
        text = error instanceof Error && error.message ? error.message : fallbackActionError;
      }
      // Each in a task of its own: a long journal makes every one of them a large piece of work.
      await nextTask();
      reloadStores();
      await nextTask();
      setStatus(text);
      refresh();
      setBusy(false);
      if (ok && outcome) sheets.show({ kind: 'outcome', request: outcome });
    },
    [reloadStores, refresh, sheets],
  );

  /** After a restore the interface follows the theme that came with it. */
  const followRestoredTheme = useCallback(() => {
    const restored = readStoredText(storageKeys.theme);
    if (isTheme(restored) && restored !== theme) setTheme(restored);
  }, [theme, setTheme]);

  const cleanUpSteps: Record<CleanUpAction, Action> = {
    clearHistory: () => {
      clearAiRequestHistory();
      clearChatSessions();
      return outcomes.clearHistory;
    },
    clearDrafts: () => {
      clearDrafts();
      return outcomes.clearDrafts;
    },
    forgetKeys: async () => {
      await forgetCloudKeys();
      return outcomes.forgetKeys;
    },
    removeProviders: async () => {
      await removeProviderProfiles({ local: true, cloud: true });
      return outcomes.removeProviders;
    },
    deleteData: () => {
      // Read before anything is removed; the key store is not waited for.
      const ids = storedCloudProviderIds();
      forgetCloudKeys(ids).catch((error: unknown) => console.warn(forgetKeysWarning, error));
      deleteLocalData({ includePreferences: false });
      return outcomes.deleteData;
    },
  };

  const askCleanUp = (action: CleanUpAction) =>
    sheets.show({
      kind: 'confirmation',
      request: {
        ...confirmations[action],
        onConfirm: () => void run(successStatus[action], cleanUpSteps[action]),
      },
    });

  const restore = (kind: RestoreKind, file: File, passphrase?: string) =>
    run(successStatus[kind], async () => {
      if (kind === 'encrypted') await restoreEncryptedBackup(file, passphrase ?? '');
      else await importDataFile(file);
      followRestoredTheme();
      return outcomes[kind];
    });

  const confirmRestore = (kind: RestoreKind, file: File, passphrase?: string) =>
    sheets.show({
      kind: 'confirmation',
      request: { ...confirmations[kind], onConfirm: () => void restore(kind, file, passphrase) },
    });

  /** A file was chosen for a restore: refused when too large, else on to the next sheet. */
  const takeRestoreFile = (kind: RestoreKind, file: File) => {
    try {
      checkRestoreSize(file, kind);
    } catch (error) {
      setStatus((error as Error).message);
      return;
    }
    if (kind === 'standard') {
      confirmRestore(kind, file);
      return;
    }
    sheets.show({
      kind: 'passphrase',
      request: {
        ...passphraseRequests.restoreBackup,
        onSubmit: (passphrase) => confirmRestore(kind, file, passphrase),
      },
    });
  };

  const chooser = (kind: RestoreKind) =>
    kind === 'standard' ? standardChooser.current : encryptedChooser.current;

  const askRestoreFile = (kind: RestoreKind) =>
    sheets.show({
      kind: 'dropZone',
      request: {
        ...dropZones[kind],
        onBrowse: () => chooser(kind)?.click(),
        // Only the first file of a drop counts.
        onFiles: (files) => {
          const [file] = files;
          if (file) sheets.step(() => takeRestoreFile(kind, file));
        },
      },
    });

  const onChooserChange = (kind: RestoreKind) => (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Reset, so choosing the same file again still counts as a choice.
    event.target.value = '';
    if (file) sheets.step(() => takeRestoreFile(kind, file));
  };

  const plainBackup = async () => {
    // Not a change to stored data, so no runner: the tab is only marked busy while the file is
    // written, and a failure leaves the status as it was.
    setBusy(true);
    try {
      const file = await downloadDataExport({}, new Date(), lists);
      setStatus(`Export prepared: ${file.filename}`);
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
        ...passphraseRequests.createBackup,
        onSubmit: (passphrase) =>
          void run(successStatus.encryptedBackup, async () => {
            await downloadEncryptedBackup(passphrase, {}, new Date(), lists);
          }),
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
    refresh,
    sheets,
    backupOpen,
    setBackupOpen,
    createBackup: (protect: boolean) =>
      fromBackupDialog(() => (protect ? askBackupPassphrase() : void plainBackup())),
    startRestore: (kind: RestoreKind) => fromBackupDialog(() => askRestoreFile(kind)),
    askCleanUp,
    standardChooser,
    encryptedChooser,
    onChooserChange,
  };
}
