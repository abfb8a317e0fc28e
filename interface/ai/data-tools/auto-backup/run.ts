// One automatic backup, start to finish: the passphrase from the keychain, the encrypted backup
// built in slices (the window keeps answering input meanwhile), the file handed to the host, and
// the record updated only after the host confirmed the file. One runs at a time; a second request
// while one runs gets the same outcome.

import { currentBridge } from '../../../foundation';
import { createEncryptedBackup } from '../encrypted-backup';
import { dataToolStrings } from '../strings';
import { readJournalLists, type WorkspaceLists } from '../workspace';
import { passphraseMessages, readBackupPassphrase } from './passphrase';
import { autoBackupFileName, isBackupDue } from './schedule';
import {
  readAutoBackupSettings,
  updateAutoBackupSettings,
  type AutoBackupSettings,
} from './settings';

export const autoBackupMessages = {
  noFolder: dataToolStrings.en.autoBackup.chooseFolder,
  failed: dataToolStrings.en.autoBackup.failed,
};

export type BackupOutcome =
  | { ok: true; settings: AutoBackupSettings }
  | { ok: false; message: string; settings: AutoBackupSettings };

type Listener = () => void;

let running: Promise<BackupOutcome> | null = null;
const listeners = new Set<Listener>();

function notify(): void {
  for (const listener of listeners) listener();
}

/** Tells `listener` whenever a backup starts or ends; returns the unsubscribe. */
export function onAutoBackupChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function isAutoBackupRunning(): boolean {
  return running !== null;
}

function messageOf(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error !== '') return error;
  return autoBackupMessages.failed;
}

async function backUp(now: Date, lists?: WorkspaceLists): Promise<BackupOutcome> {
  const settings = readAutoBackupSettings();
  try {
    if (settings.folder === '') throw new Error(autoBackupMessages.noFolder);
    const bridge = currentBridge()?.system;
    if (!bridge || typeof bridge.writeBackupFile !== 'function') {
      throw new Error(passphraseMessages.needsDesktop);
    }
    const passphrase = await readBackupPassphrase();
    if (passphrase === null) throw new Error(passphraseMessages.missing);
    const backup = await createEncryptedBackup(passphrase, {}, now, lists);
    const written = await bridge.writeBackupFile({
      folder: settings.folder,
      name: autoBackupFileName(now),
      keep: settings.keep,
      pieces: backup.pieces,
    });
    return {
      ok: true,
      settings: updateAutoBackupSettings({
        lastBackupAt: now.toISOString(),
        keptCount: written.kept,
        lastFailure: null,
        lastAttemptAt: now.toISOString(),
      }),
    };
  } catch (error) {
    const message = messageOf(error);
    return {
      ok: false,
      message,
      settings: updateAutoBackupSettings({
        lastFailure: message,
        lastAttemptAt: now.toISOString(),
      }),
    };
  }
}

/**
 * Makes one backup now (or joins the one already running). Never rejects: a failure is the
 * outcome's message, and it is also kept in the record for the card.
 */
export function runAutomaticBackup(
  now: Date = new Date(),
  lists?: WorkspaceLists,
): Promise<BackupOutcome> {
  if (running) return running;
  const current = backUp(now, lists).finally(() => {
    running = null;
    notify();
  });
  running = current;
  notify();
  return current;
}

/**
 * Makes a backup when the schedule says one is due; null when none was due, one is running, or
 * the journal holds no entry. An empty journal (after "Delete local data", say) is never backed
 * up on schedule: its copies would push the good older backups out of the kept few within days.
 * "Back up now" still makes one when asked.
 */
export async function backUpIfDue(
  now: Date = new Date(),
  lists?: WorkspaceLists,
): Promise<BackupOutcome | null> {
  if (running || !isBackupDue(readAutoBackupSettings(), now)) return null;
  const current = readJournalLists(now, lists);
  if (current.entries.length === 0) return null;
  return runAutomaticBackup(now, current);
}
