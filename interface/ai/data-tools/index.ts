// Carrying the workspace out and back: export files, encrypted backups, restoring either, the
// clean-up operations and the counts of what is stored. The journal and AI records are both read
// here, so these tools sit above both in the import order.
export * from './auto-backup';
export { isUsablePassphrase, maxBackupIterations, type BackupEnvelope } from './backup-cipher';
export {
  changedSentence,
  CleanUpRefusal,
  clearAiHistoryConfirmed,
  clearAiRequestHistory,
  clearChatSessions,
  clearDrafts,
  deleteLocalData,
  deleteLocalDataConfirmed,
  forgetCloudKeys,
  removeProviderProfiles,
  storedCloudProviderIds,
  type ProviderRemoval,
} from './clean-up';
export {
  backupFileName,
  createEncryptedBackup,
  downloadEncryptedBackup,
  restoreEncryptedBackup,
} from './encrypted-backup';
export {
  buildDataExport,
  exportDataFile,
  exportFileName,
  type DataExport,
  type DataFile,
  type ExportOptions,
  type ExportResult,
} from './export-file';
export { checkRestoreSize, maxRestoreBytes, type RestoreKind } from './file-transfer';
export {
  applyDataExport,
  importedAiPrefs,
  parseDataExport,
  planDataExport,
  type RestoreSummary,
  type ValidatedDataExport,
} from './import-file';
export { checkBackupFile, restoreCheckedBackup, type CheckedBackup } from './restore-file';
export { storedItemsInventory, type StoredItem, type StoredItemsInventory } from './inventory';
export { dataToolMessages } from './messages';
export { dataToolStrings } from './strings';
export { downloadDataExport, importDataFile } from './plain-backup';
export { emptyStorageSummary, storageSummary, type StorageSummary } from './summary';
export type { WorkspaceLists } from './workspace';
export { nextTask } from './yield';
