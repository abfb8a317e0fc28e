// Handing an automatic backup file to the host, which writes it into the folder the user chose.
// A backup runs to tens of megabytes, so it goes as a long vault value does: parts of about a
// megabyte, each a command of its own, and the host writes the file only when the last arrives.

import type { ShellInvoke } from './shell-channel';
import { writePartLength } from './vault-write';

export interface BackupFileRequest {
  /** The folder's absolute path. */
  folder: string;
  /** quenby-auto-backup-YYYY-MM-DD-HHMMSS.json; the host refuses any other name. */
  name: string;
  /** How many automatic backups the folder keeps, this one among them. */
  keep: number;
  /** The file's text, in pieces; byte pieces are UTF-8. */
  pieces: readonly (string | Uint8Array)[];
}

/** What the host reports once the file is on disk. */
export interface BackupFileWritten {
  kept: number;
  removed: number;
}

const command = 'quenby_write_backup_file';

/** The file's text in parts of at most `writePartLength` code units, never splitting a character. */
export function backupFileParts(pieces: readonly (string | Uint8Array)[]): string[] {
  const parts: string[] = [];
  let current = '';
  const add = (text: string) => {
    let at = 0;
    while (at < text.length) {
      let end = Math.min(text.length, at + writePartLength - current.length);
      const last = text.charCodeAt(end - 1);
      if (end < text.length && last >= 0xd800 && last <= 0xdbff) end -= 1;
      current += text.slice(at, end);
      at = end;
      if (current.length >= writePartLength - 1) {
        parts.push(current);
        current = '';
      }
    }
  };
  const decoder = new TextDecoder();
  for (const piece of pieces) {
    if (typeof piece === 'string') {
      add(piece);
      continue;
    }
    for (let at = 0; at < piece.length; at += writePartLength) {
      add(decoder.decode(piece.subarray(at, at + writePartLength), { stream: true }));
    }
    add(decoder.decode());
  }
  if (current !== '' || parts.length === 0) parts.push(current);
  return parts;
}

let uploads = 0;

function written(answer: unknown): BackupFileWritten {
  const record = (answer ?? {}) as Partial<Record<string, unknown>>;
  if (record.written !== true) throw new Error('Quenby could not write the backup file.');
  return {
    kept: typeof record.kept === 'number' ? record.kept : 1,
    removed: typeof record.removed === 'number' ? record.removed : 0,
  };
}

/** Sends the file; resolves only once the host has the whole file on disk. */
export async function sendBackupFile(
  invoke: ShellInvoke,
  request: BackupFileRequest,
): Promise<BackupFileWritten> {
  const { folder, name, keep } = request;
  const parts = backupFileParts(request.pieces);
  if (parts.length === 1)
    return written(await invoke(command, { folder, name, keep, text: parts[0] }));
  uploads += 1;
  const upload = `${Date.now().toString(36)}.${uploads}`;
  let answer: unknown = null;
  // One part at a time: the host takes them in the order it receives them.
  for (const [part, text] of parts.entries()) {
    answer = await invoke(command, { folder, name, keep, text, upload, part, parts: parts.length });
  }
  return written(answer);
}
