// The foundation's public face: what journal/, ai/ and shell/ may use.
export {
  assembleBridge,
  buildBridge,
  currentBridge,
  type DesktopAiResponse,
  type OllamaPullResult,
  type OllamaStatus,
  type QuenbyDesktop,
} from './bridge';
export type { BackupFileRequest, BackupFileWritten } from './backup-file';
export { onLocalTextChange, readLocalText, removeLocalText, writeLocalText } from './local-store';
export { errorText, hasShell } from './shell-channel';
export {
  clearStorageGroup,
  holdVaultWrites,
  readStoredJson,
  readStoredText,
  confirmStored,
  removeStoredValue,
  storedOutcome,
  vaultAnswerLimitMs,
  vaultTimeoutSentence,
  whenStored,
  withinAnswerLimit,
  writeStoredJson,
  writeStoredText,
  type Confirmation,
} from './storage';
export {
  addPictureReferenceSource,
  cachedPicture,
  cancelPictureWarm,
  hashOfRef,
  holdPictures,
  keepInlinePictures,
  keepPicture,
  loadPicture,
  movePicturesApart,
  picturesApartAsWrites,
  pictureHashesIn,
  pictureRef,
  pictureRefScheme,
  picturesStoredApart,
  releasePictures,
  requestPictureSweep,
  sweepPictures,
  warmPicturesSoon,
  whenPictureSweepDone,
  withPicturesApart,
  withPicturesInline,
} from './pictures';
export {
  nothingChanged,
  putBackDays,
  putBackOffer,
  putBackWorkspace,
  writeWorkspace,
  workspaceWritesKey,
  type PutBackOffer,
  type WorkspaceWrite,
  type WorkspaceWriteKind,
} from './workspace-write';
export { addKeptRun, discardKeptRun, retryVault } from './recovery';
export { onStorageStateChange, storageState, type StorageState } from './storage-state';
export type { KeptChange } from './kept-run';
export type { StorageBackend, StorageStatus, StoredOutcome } from './storage-backend';
export {
  cloudKeyKeys,
  deviceLocalKeys,
  journalDataKeys,
  languageKey,
  preferenceKeys,
  startupReadKeys,
  storageKeys,
  type StorageGroup,
  type StorageKey,
  type StorageName,
} from './storage-keys';
export { escapeHtml, showStartupFailure, type StartupFailureText } from './failure-page';
export { startInterface } from './startup';
