// Automatic encrypted backups into a folder of the user's choice.
export { hasBackupPassphrase, passphraseMessages, saveBackupPassphrase } from './passphrase';
export {
  isAutoBackupRunning,
  onAutoBackupChange,
  runAutomaticBackup,
  type BackupOutcome,
} from './run';
export { autoBackupFileName, backupStatusLine, isBackupDue } from './schedule';
export {
  backupSchedules,
  chooseBackupFolder,
  hasFolderChooser,
  defaultKeptBackups,
  maxKeptBackups,
  minKeptBackups,
  normaliseKeep,
  readAutoBackupSettings,
  updateAutoBackupSettings,
  type AutoBackupSettings,
  type BackupSchedule,
} from './settings';
export { useAutomaticBackups } from './use-automatic-backups';
