// The plain backup: download the export file, or restore one.

import { applyDataExportInSteps, parseDataExport } from './import-file';
import { prepareDataExportFile, type ExportOptions, type ExportResult } from './export-file';
import { downloadTextFile, readFileText } from './file-transfer';
import { storageSummary, type StorageSummary } from './summary';
import { whenKept } from './kept';

/** Builds the export file and offers it as a download. */
export async function downloadDataExport(
  options: ExportOptions = {},
  date: Date = new Date(),
): Promise<ExportResult> {
  const file = await prepareDataExportFile(options, date);
  downloadTextFile(file.filename, file.mimeType, file.text);
  return { ...file, summary: storageSummary(date) };
}

/**
 * Restores an export file: read, parse, validate and apply, then wait until the vault holds
 * every replaced value. Returns the counts of the restored workspace.
 */
export async function importDataFile(file: Blob): Promise<StorageSummary> {
  const parsed = parseDataExport(await readFileText(file));
  await whenKept(await applyDataExportInSteps(parsed));
  return storageSummary();
}
