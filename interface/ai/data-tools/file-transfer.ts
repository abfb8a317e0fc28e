// Files in and out. A download hands generated text to the web view as a file, which the desktop
// window turns into a save dialog; files to restore come from the file chooser or a drop.

import { downloadBlob } from '../context/download';
import { dataToolMessages, fail } from './messages';
import { sliceClock } from './yield';

/** The largest backup file the data screen reads: 50 MiB. */
export const maxRestoreBytes = 50 * 1024 * 1024;

/**
 * A file made of pieces: text, or bytes that are already the file's own (ASCII, such as a
 * backup's payload). `text` joins them only when someone asks for it.
 */
export interface PiecedFile {
  filename: string;
  mimeType: string;
  pieces: readonly (string | Uint8Array)[];
}

/** Gives `file` a `text` member that joins its pieces on first use. */
export function withText<T extends PiecedFile>(file: T): T & { readonly text: string } {
  let text: string | undefined;
  const decoder = new TextDecoder();
  return Object.defineProperty(file, 'text', {
    enumerable: true,
    get: () =>
      (text ??= file.pieces
        .map((piece) => (typeof piece === 'string' ? piece : decoder.decode(piece)))
        .join('')),
  }) as T & { readonly text: string };
}

// About a megabyte of text per part of the file.
const partLength = 1 << 20;

/** Where a cut of `text` near `at` leaves no character in halves. */
function cutAt(text: string, at: number): number {
  const code = text.charCodeAt(at - 1);
  return code >= 0xd800 && code <= 0xdbff ? at - 1 : at;
}

/**
 * The file's bytes as a Blob, encoded a part at a time: turning tens of megabytes of text into
 * UTF-8 at once would hold the window. The Blob is made once, of byte arrays: a Blob of many
 * strings (or of other Blobs) costs the page several times more.
 */
async function blobOf(file: PiecedFile, clock = sliceClock()): Promise<Blob> {
  const encoder = new TextEncoder();
  const parts: Uint8Array[] = [];
  let batch: string[] = [];
  let batched = 0;
  const flush = () => {
    if (batch.length > 0) parts.push(encoder.encode(batch.join('')));
    batch = [];
    batched = 0;
  };
  for (const piece of file.pieces) {
    if (typeof piece !== 'string') {
      flush();
      parts.push(piece);
    } else if (piece.length <= partLength) {
      batch.push(piece);
      batched += piece.length;
      if (batched >= partLength) flush();
    } else {
      flush();
      for (let at = 0; at < piece.length;) {
        const end = Math.min(piece.length, cutAt(piece, at + partLength));
        parts.push(encoder.encode(piece.slice(at, end)));
        at = end;
        if (clock.due()) await clock.pause();
      }
    }
    if (clock.due()) await clock.pause();
  }
  flush();
  return new Blob(parts as Uint8Array<ArrayBuffer>[], { type: file.mimeType });
}

/**
 * Offers the file as a download: in the desktop window a save dialog that starts in the
 * Downloads folder. Without a document (tests, tools) there is nothing to hand it to.
 */
export async function offerDownload(file: PiecedFile): Promise<void> {
  if (typeof document === 'undefined' || typeof URL.createObjectURL !== 'function') return;
  downloadBlob(file.filename, await blobOf(file));
}

/** The UTF-8 bytes of a file's pieces, encoded a part at a time. */
export async function utf8Of(
  pieces: readonly (string | Uint8Array)[],
  clock = sliceClock(),
): Promise<Uint8Array> {
  const encoder = new TextEncoder();
  const chunks: Uint8Array[] = [];
  let batch: string[] = [];
  let batched = 0;
  const flush = () => {
    if (batch.length > 0) chunks.push(encoder.encode(batch.join('')));
    batch = [];
    batched = 0;
  };
  for (const piece of pieces) {
    if (typeof piece !== 'string') {
      flush();
      chunks.push(piece);
      continue;
    }
    // Text pieces are whole JSON values or marks, so none ends inside a character.
    batch.push(piece);
    batched += piece.length;
    if (batched >= partLength) {
      flush();
      if (clock.due()) await clock.pause();
    }
  }
  flush();
  const bytes = new Uint8Array(chunks.reduce((total, chunk) => total + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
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
