// Files in and out. A download hands generated text to the web view as a file, which the desktop
// window turns into a save dialog; files to restore come from the file chooser or a drop.

import { dataToolMessages, fail } from './messages';

/** The largest backup file the data screen reads: 50 MiB. */
export const maxRestoreBytes = 50 * 1024 * 1024;

// Long enough for the window's save dialog to take the file before its address is let go.
const releaseAfterMs = 60_000;

/**
 * Offers `text` as a file named `filename`. Without a document (tests, tools) it does nothing.
 * The text may come in pieces; the file holds them joined.
 */
export function downloadTextFile(
  filename: string,
  mimeType: string,
  text: string | readonly string[],
): void {
  if (typeof document === 'undefined' || typeof URL.createObjectURL !== 'function') return;
  const file = new Blob(typeof text === 'string' ? [text] : [...text], { type: mimeType });
  const address = URL.createObjectURL(file);
  const link = document.createElement('a');
  link.href = address;
  link.download = filename;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), releaseAfterMs);
  }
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
