// The encrypted backup: the full export text sealed under a passphrase, and its restore.

import {
  checkEnvelope,
  checkPassphrase,
  openEnvelope,
  sealText,
  subtleCrypto,
  type BackupEnvelope,
} from './backup-cipher';
import {
  jsonMimeType,
  localDateStamp,
  prepareDataExportFile,
  type DataFile,
  type ExportOptions,
} from './export-file';
import { fileJson } from './file-json';
import { offerDownload, readFileText } from './file-transfer';
import { applyDataExportInSteps, parseDataExportInSlices } from './import-file';
import { whenKept } from './kept';
import { storageSummary, type StorageSummary } from './summary';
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
): Promise<DataFile<BackupEnvelope>> {
  checkPassphrase(passphrase);
  subtleCrypto();
  const exported = await prepareDataExportFile(options, date, lists);
  const envelope = await sealText(passphrase, exported.text, date);
  await nextTask();
  return {
    filename: backupFileName(date),
    mimeType: jsonMimeType,
    text: fileJson(envelope),
    data: envelope,
  };
}

/** Builds the encrypted backup and offers it as a download. */
export async function downloadEncryptedBackup(
  passphrase: string,
  options: ExportOptions = {},
  date: Date = new Date(),
  lists?: WorkspaceLists,
): Promise<DataFile<BackupEnvelope>> {
  const backup = await createEncryptedBackup(passphrase, options, date, lists);
  offerDownload(backup.filename, backup.mimeType, backup.text);
  return backup;
}

/**
 * Restores an encrypted backup: read, check the envelope, decrypt, then parse, validate and apply
 * the export inside. Nothing is written unless every step before applying passed.
 */
export async function restoreEncryptedBackup(
  file: Blob,
  passphrase: string,
): Promise<StorageSummary> {
  const envelope = checkEnvelope(JSON.parse(await readFileText(file)) as unknown);
  const text = await openEnvelope(envelope, passphrase);
  await nextTask();
  const parsed = await parseDataExportInSlices(text);
  await nextTask();
  await whenKept(await applyDataExportInSteps(parsed));
  return storageSummary();
}
