// Counts of what is stored on this device, for the data and profile screens.

import { readStoredText, storageKeys } from '../../foundation';
import {
  readAiPrefs,
  readChatSessions,
  readEntryDrafts,
  readJournalLists,
  type WorkspaceLists,
} from './workspace';

export interface StorageSummary {
  journalCount: number;
  entryCount: number;
  privateEntryCount: number;
  lockedEntryCount: number;
  aiExcludedEntryCount: number;
  aiRequestCount: number;
  aiChatSessionCount: number;
  entryDraftCount: number;
  localProviderCount: number;
  cloudProviderCount: number;
  /** Whether the legacy provider key record still holds anything. */
  hasCloudKeyMaterial: boolean;
}

export const emptyStorageSummary: Readonly<StorageSummary> = {
  journalCount: 0,
  entryCount: 0,
  privateEntryCount: 0,
  lockedEntryCount: 0,
  aiExcludedEntryCount: 0,
  aiRequestCount: 0,
  aiChatSessionCount: 0,
  entryDraftCount: 0,
  localProviderCount: 0,
  cloudProviderCount: 0,
  hasCloudKeyMaterial: false,
};

/** The counts of what is stored; `lists` stands in for reading the journals and entries. */
export function storageSummary(now: Date = new Date(), lists?: WorkspaceLists): StorageSummary {
  const { journals, entries } = readJournalLists(now, lists);
  const prefs = readAiPrefs();
  const legacyKeys = readStoredText(storageKeys.aiCloudProviderSecrets);
  let privateEntryCount = 0;
  let lockedEntryCount = 0;
  let aiExcludedEntryCount = 0;
  for (const entry of entries) {
    if (entry.private) privateEntryCount += 1;
    if (entry.locked) lockedEntryCount += 1;
    if (entry.excludedFromAi) aiExcludedEntryCount += 1;
  }
  return {
    journalCount: journals.length,
    entryCount: entries.length,
    privateEntryCount,
    lockedEntryCount,
    aiExcludedEntryCount,
    aiRequestCount: prefs?.requests.length ?? 0,
    aiChatSessionCount: readChatSessions(now).length,
    entryDraftCount: readEntryDrafts().length,
    localProviderCount: prefs?.localProviders.length ?? 0,
    cloudProviderCount: prefs?.cloudProviders.length ?? 0,
    hasCloudKeyMaterial: legacyKeys !== null && legacyKeys !== '',
  };
}
