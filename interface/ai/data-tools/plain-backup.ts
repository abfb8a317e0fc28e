// The plain backup: download the export file, or restore one.

import { applyDataExportInSteps, parseDataExportInSlices } from './import-file';
import { prepareDataExportFile, type ExportOptions, type ExportResult } from './export-file';
import { offerDownload, readFileText } from './file-transfer';
import { storageSummary, type StorageSummary } from './summary';
import { whenKept } from './kept';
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
 * Restores an export file: read, parse, validate and apply, then wait until the vault holds
 * every replaced value. Returns the counts of the restored workspace.
 */
export async function importDataFile(file: Blob): Promise<StorageSummary> {
  const parsed = await parseDataExportInSlices(await readFileText(file));
  await whenKept(await applyDataExportInSteps(parsed));
  return storageSummary();
}
