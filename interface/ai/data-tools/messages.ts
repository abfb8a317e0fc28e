// The sentences the data tools fail with. The data screen shows them as they stand.

export const dataToolMessages = {
  unsupportedExport: 'This is not a supported Quenby export file.',
  missingJournalData: 'This Quenby export file is missing journal data.',
  unsupportedBackup: 'This is not a supported encrypted Quenby backup.',
  missingEncryptionData: 'This encrypted backup is missing required encryption data.',
  shortPassphrase: 'Use at least 8 characters for an encrypted backup passphrase.',
  wrongPassphrase: 'That passphrase did not unlock this backup.',
  noWebCrypto: 'Encrypted backups need Web Crypto support in this environment.',
  backupTooLarge: 'That backup is too large for this beta build to restore safely.',
  encryptedBackupTooLarge:
    'That encrypted backup is too large for this beta build to restore safely.',
  notABackup:
    'That file is not a Quenby backup. Choose a .json file that Quenby made with "Create backup".',
  encryptedNotStandard:
    'That is an encrypted Quenby backup. Choose "Restore encrypted" to open it with its passphrase.',
  standardNotEncrypted:
    'That is a Quenby backup without a passphrase. Choose "Restore standard" to restore it.',
} as const;

export type DataToolMessage = (typeof dataToolMessages)[keyof typeof dataToolMessages];

/** Stops the operation with one of the sentences above. */
export function fail(message: DataToolMessage): never {
  throw new Error(message);
}
