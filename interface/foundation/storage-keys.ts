// Every value the interface persists, by logical name. The keys are what reaches the vault;
// the host refuses any key that does not begin with "norv.".

export const storageKeys = {
  aiPrefs: 'norv.aiPrefs',
  /** The automatic backup settings; in no group, so clearing data never stops the backups. */
  autoBackup: 'norv.autoBackup.v1',
  aiChatSessions: 'norv.ai.chatSessions.v1',
  aiCloudProviderSecretPresence: 'norv.ai.cloudProviderSecretPresence.v1',
  aiCloudProviderSecrets: 'norv.ai.cloudProviderSecrets.v1',
  entryDrafts: 'norv.entryDrafts.v1',
  entries: 'norv.entries.v1',
  editorAppearance: 'norv.editor.appearance',
  journals: 'norv.journals.v1',
  profile: 'norv.profile.v1',
  tamselStyle: 'norv.tamselStyle',
  theme: 'norv.theme',
} as const;

export type StorageName = keyof typeof storageKeys;
export type StorageKey = (typeof storageKeys)[StorageName];

/** A set of logical names that are cleared together. */
export type StorageGroup = readonly StorageName[];

export const journalDataKeys: StorageGroup = [
  'journals',
  'entries',
  'aiPrefs',
  'aiChatSessions',
  'entryDrafts',
];
export const preferenceKeys: StorageGroup = ['theme', 'tamselStyle', 'profile', 'editorAppearance'];
export const cloudKeyKeys: StorageGroup = [
  'aiCloudProviderSecrets',
  'aiCloudProviderSecretPresence',
];

/**
 * Read from the vault in one command before the first screen. The legacy provider key record
 * is left out on purpose: keys never travel through the vault.
 */
export const startupReadKeys: readonly string[] = [
  storageKeys.aiPrefs,
  storageKeys.autoBackup,
  storageKeys.aiChatSessions,
  storageKeys.aiCloudProviderSecretPresence,
  storageKeys.entryDrafts,
  storageKeys.entries,
  storageKeys.editorAppearance,
  storageKeys.journals,
  storageKeys.profile,
  storageKeys.tamselStyle,
  storageKeys.theme,
];

/**
 * Preferences that their own features also keep in the web view's local storage (the theme must
 * be known before any script bundle runs). The storage layer never deletes their local copy
 * except on an explicit removal.
 */
export const deviceLocalKeys: ReadonlySet<string> = new Set([
  storageKeys.theme,
  storageKeys.tamselStyle,
]);

/** Lives only in local storage; never read at start-up, never sent to the vault. */
export const languageKey = 'norv.language';

const shadowMarkerPrefix = 'quenby.nativeWriteShadow:';

/** The local-storage key whose value "1" says: the local copy of `key` may be newer than the vault. */
export function shadowMarkerKey(key: string): string {
  return shadowMarkerPrefix + key;
}
