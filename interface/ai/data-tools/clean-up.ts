// The data screen's clean-up operations. Each reads storage afresh and writes through the storage
// layer; the caller reloads the stores afterwards.

import {
  clearStorageGroup,
  cloudKeyKeys,
  currentBridge,
  errorText,
  journalDataKeys,
  preferenceKeys,
  storageKeys,
  writeStoredJson,
} from '../../foundation';
import { builtInJournals } from '../../journal/built-in-journals';
import { saveChatSessions } from '../chat/sessions-record';
import type { ProviderKind } from '../prefs/ai-prefs-record';
import { storageSummary, type StorageSummary } from './summary';
import { readAiPrefs, readStoredAiPrefs } from './workspace';

export { clearDrafts } from '../../journal/store/draft-storage';

/** Empties the AI request log; no change when no preferences record is stored. */
export function clearAiRequestHistory(): void {
  const stored = readStoredAiPrefs();
  if (stored === null) return;
  writeStoredJson(storageKeys.aiPrefs, { ...stored, requests: [] });
}

/** Removes every saved chat. */
export function clearChatSessions(): void {
  saveChatSessions([]);
}

/** The ids of the stored cloud profiles, read now. */
export function storedCloudProviderIds(): string[] {
  const ids = (readAiPrefs()?.cloudProviders ?? [])
    .map((profile) => profile.id)
    .filter((id): id is string => typeof id === 'string' && id !== '');
  return [...new Set(ids)];
}

/**
 * Asks the key store to forget the key of every given profile (by default every stored cloud
 * profile), all at once, and waits for every answer. Only when all succeeded are the key
 * presence and legacy key records cleared; otherwise it fails with the first failure's text.
 */
export async function forgetCloudKeys(
  providerIds: readonly string[] = storedCloudProviderIds(),
): Promise<StorageSummary> {
  const secrets = currentBridge()?.secrets;
  if (secrets) {
    const answers = await Promise.allSettled(
      providerIds.map((id) => secrets.removeCloudProviderSecret(id)),
    );
    const failure = answers.find((answer) => answer.status === 'rejected');
    if (failure) throw new Error(errorText(failure.reason));
  }
  clearStorageGroup(cloudKeyKeys);
  return storageSummary();
}

export interface ProviderRemoval {
  local?: boolean;
  cloud?: boolean;
  /** Whether helpers that used a removed kind are switched off (default yes). */
  switchOffHelpers?: boolean;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Removes the provider profiles of the given kinds (both by default), forgetting cloud keys
 * first. Helpers set to a removed kind lose their profile and, by default, are switched off.
 */
export async function removeProviderProfiles(
  removal: ProviderRemoval = {},
): Promise<StorageSummary> {
  const local = removal.local ?? true;
  const cloud = removal.cloud ?? true;
  const switchOff = removal.switchOffHelpers ?? true;
  if (cloud) await forgetCloudKeys();
  const prefs = readAiPrefs();
  if (prefs !== null) {
    const removed = new Set<ProviderKind>([
      ...(local ? (['local'] as const) : []),
      ...(cloud ? (['cloud'] as const) : []),
    ]);
    const helpers = Object.fromEntries(
      Object.entries(prefs.helpers).map(([id, helper]) => {
        if (!isRecord(helper) || !removed.has(helper.provider)) return [id, helper];
        const { providerId: _gone, ...rest } = helper;
        return [id, switchOff ? { ...rest, enabled: false } : rest];
      }),
    );
    const next: Record<string, unknown> = { ...prefs, helpers };
    // The single setups of earlier versions would come back as profiles when the record is read
    // again with the lists empty, so they go with the lists.
    if (local) {
      next.localProviders = [];
      delete next.local;
    }
    if (cloud) {
      next.cloudProviders = [];
      delete next.cloud;
    }
    writeStoredJson(storageKeys.aiPrefs, next);
  }
  if (cloud) clearStorageGroup(cloudKeyKeys);
  return storageSummary();
}

/**
 * Clears the journal data and cloud key groups (and the preferences group when asked). The
 * journal is left holding the built-in journals and an explicitly empty entry list, so the next
 * start shows an empty journal rather than first-run samples.
 */
export function deleteLocalData(options: { includePreferences?: boolean } = {}): void {
  clearStorageGroup(journalDataKeys);
  clearStorageGroup(cloudKeyKeys);
  if (options.includePreferences) clearStorageGroup(preferenceKeys);
  writeStoredJson(storageKeys.journals, builtInJournals());
  writeStoredJson(storageKeys.entries, []);
}
