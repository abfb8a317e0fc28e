// The plain backup: download the export file, or restore one.

import type { RestoreSummary } from './import-file';
import { checkBackupFile, restoreCheckedBackup } from './restore-file';
import { prepareDataExportFile, type ExportOptions, type ExportResult } from './export-file';
import { offerDownload } from './file-transfer';
import { storageSummary } from './summary';
import type { WorkspaceLists } from './workspace';

/** Builds the export file and offers it as a download. */
export async function downloadDataExport(
  options: ExportOptions = {},
  date: Date = new Date(),
  lists?: WorkspaceLists,
): Promise<ExportResult> {
  const file = await prepareDataExportFile(options, date, lists);
  await offerDownload(file);
  return Object.assign(file, { summary: storageSummary(date, lists) });
}

/**
 * Restores an export file: read, parse, validate and apply, all of it or nothing, once the vault
 * holds every replaced value. Returns the counts of the restored workspace.
 */
export async function importDataFile(file: Blob): Promise<RestoreSummary> {
  return restoreCheckedBackup(await checkBackupFile(file, 'standard'));
}
