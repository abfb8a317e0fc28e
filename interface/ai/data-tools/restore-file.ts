// A chosen backup file is read and checked before the user is asked to confirm the restore, so a
// file that is not a backup, or is the other kind of backup, is named for what it is at once and
// never gets as far as "Restore this backup?". The checked file is then restored without being
// read again.

import { checkEnvelope, openEnvelope, type BackupEnvelope } from './backup-cipher';
import { exportSchema, legacyExportSchema } from './export-file';
import type { RestoreKind } from './file-transfer';
import { readFileText } from './file-transfer';
import {
  applyDataExportInSteps,
  parseDataExportInSlices,
  validateDataExport,
  type RestoreSummary,
  type ValidatedDataExport,
} from './import-file';
import { dataToolMessages, fail } from './messages';
import { parseJsonInSlices } from './sliced-json';
import { backupSchema, legacyBackupSchema } from './backup-cipher';
import { storageSummary } from './summary';
import { nextTask } from './yield';

export type CheckedBackup =
  { kind: 'standard'; file: ValidatedDataExport } | { kind: 'encrypted'; envelope: BackupEnvelope };

const schemaOf = (value: unknown) =>
  typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>).schema
    : undefined;

const isEncryptedSchema = (schema: unknown) =>
  schema === backupSchema || schema === legacyBackupSchema;
const isExportSchema = (schema: unknown) =>
  schema === exportSchema || schema === legacyExportSchema;

/**
 * Reads the file and checks that it is a backup of the kind asked for; fails with a sentence that
 * says what the file is otherwise. Nothing is written.
 */
export async function checkBackupFile(file: Blob, kind: RestoreKind): Promise<CheckedBackup> {
  const text = await readFileText(file);
  let value: unknown;
  try {
    value = kind === 'standard' ? await parseJsonInSlices(text) : (JSON.parse(text) as unknown);
  } catch {
    fail(dataToolMessages.notABackup);
  }
  const schema = schemaOf(value);
  if (kind === 'standard' && isEncryptedSchema(schema)) fail(dataToolMessages.encryptedNotStandard);
  if (kind === 'encrypted' && isExportSchema(schema)) fail(dataToolMessages.standardNotEncrypted);
  return kind === 'standard'
    ? { kind, file: validateDataExport(value) }
    : { kind, envelope: checkEnvelope(value) };
}

/** Restores a checked backup, all of it or nothing; the passphrase opens an encrypted one. */
export async function restoreCheckedBackup(
  checked: CheckedBackup,
  passphrase = '',
): Promise<RestoreSummary> {
  let file = checked.kind === 'standard' ? checked.file : null;
  if (checked.kind === 'encrypted') {
    const text = await openEnvelope(checked.envelope, passphrase);
    await nextTask();
    file = await parseDataExportInSlices(text);
    await nextTask();
  }
  const { renamedEntries } = await applyDataExportInSteps(file!);
  return { ...storageSummary(), renamedEntries };
}
