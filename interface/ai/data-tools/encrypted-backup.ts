// The encrypted backup: the full export text sealed under a passphrase, and its restore.

import {
  checkPassphrase,
  sealBackup,
  subtleCrypto,
  type BackupEnvelope,
  type SealedBackup,
} from './backup-cipher';
import {
  jsonMimeType,
  localDateStamp,
  prepareDataExportFile,
  type DataFile,
  type ExportOptions,
} from './export-file';
import { fileJson } from './file-json';
import { offerDownload, utf8Of, withText, type PiecedFile } from './file-transfer';
import type { RestoreSummary } from './import-file';
import { checkBackupFile, restoreCheckedBackup } from './restore-file';
import type { WorkspaceLists } from './workspace';
import { nextTask } from './yield';

export function backupFileName(date: Date): string {
  return `quenby-encrypted-backup-${localDateStamp(date)}.json`;
}

/**
 * The workspace sealed under `passphrase` (used exactly as typed). A short passphrase or a page
 * without Web Crypto fails before anything is read.
 */
export async function createEncryptedBackup(
  passphrase: string,
  options: ExportOptions = {},
  date: Date = new Date(),
  lists?: WorkspaceLists,
): Promise<DataFile<BackupEnvelope> & PiecedFile> {
  checkPassphrase(passphrase);
  subtleCrypto();
  const exported = await prepareDataExportFile(options, date, lists);
  const sealed = await sealBackup(passphrase, await utf8Of(exported.pieces), date);
  await nextTask();
  return withText({
    filename: backupFileName(date),
    mimeType: jsonMimeType,
    data: sealed.envelope,
    pieces: envelopePieces(sealed),
  });
}

/**
 * The envelope's file in three pieces, the payload on its own as the bytes of its base64: that
 * needs no escaping, and tens of megabytes of it never become one more string.
 */
function envelopePieces({ envelope, payloadBytes }: SealedBackup): Array<string | Uint8Array> {
  const mark = '"payload": ""';
  const { schema, version, encryptedAt, source, kdf, cipher } = envelope;
  const text = fileJson({ schema, version, encryptedAt, source, kdf, cipher, payload: '' });
  const at = text.lastIndexOf(mark);
  return [`${text.slice(0, at)}"payload": "`, payloadBytes, `"${text.slice(at + mark.length)}`];
}

/** Builds the encrypted backup and offers it as a download. */
export async function downloadEncryptedBackup(
  passphrase: string,
  options: ExportOptions = {},
  date: Date = new Date(),
  lists?: WorkspaceLists,
): Promise<DataFile<BackupEnvelope> & PiecedFile> {
  const backup = await createEncryptedBackup(passphrase, options, date, lists);
  await offerDownload(backup);
  return backup;
}

/**
 * Restores an encrypted backup: read, check the envelope, decrypt, then parse, validate and apply
 * the export inside, all of it or nothing. Nothing is written unless every step before passed.
 */
export async function restoreEncryptedBackup(
  file: Blob,
  passphrase: string,
): Promise<RestoreSummary> {
  return restoreCheckedBackup(await checkBackupFile(file, 'encrypted'), passphrase);
}
