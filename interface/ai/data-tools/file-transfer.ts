// Files in and out. A download hands generated text to the web view as a file, which the desktop
// window turns into a save dialog; files to restore come from the file chooser or a drop.

import { downloadTextFile } from '../context/download';
import { dataToolMessages, fail } from './messages';

/** The largest backup file the data screen reads: 50 MiB. */
export const maxRestoreBytes = 50 * 1024 * 1024;

/**
 * Offers `text` as a file named `filename`: in the desktop window a save dialog that starts in
 * the Downloads folder. Without a document (tests, tools) there is nothing to hand it to.
 */
export function offerDownload(filename: string, mimeType: string, text: string): void {
  if (typeof document === 'undefined') return;
  downloadTextFile(filename, mimeType, text);
}

export type RestoreKind = 'standard' | 'encrypted';

/** Refuses a file over 50 MiB before anything reads it; exactly 50 MiB is allowed. */
export function checkRestoreSize(file: Pick<Blob, 'size'>, kind: RestoreKind): void {
  if (file.size <= maxRestoreBytes) return;
  fail(
    kind === 'encrypted'
      ? dataToolMessages.encryptedBackupTooLarge
      : dataToolMessages.backupTooLarge,
  );
}

/** The file's text, read as UTF-8. */
export function readFileText(file: Blob): Promise<string> {
  return file.text();
}
