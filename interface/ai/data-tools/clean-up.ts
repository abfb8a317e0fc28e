// The data screen's clean-up operations. Each reads storage afresh and writes through the storage
// layer; the caller reloads the stores afterwards.

import {
  clearStorageGroup,
  cloudKeyKeys,
  confirmStored,
  currentBridge,
  errorText,
  journalDataKeys,
  preferenceKeys,
  storageKeys,
  vaultAnswerLimitMs,
  withinAnswerLimit as withinLimit,
  writeStoredJson,
  type StorageGroup,
} from '../../foundation';
import { builtInJournals } from '../../journal/built-in-journals';
import { saveChatSessions } from '../chat/sessions-record';
import type { ProviderKind } from '../prefs/ai-prefs-record';
import type { Language } from '../../ui/language/translate';
import { dataToolStrings } from './strings';
import { storageSummary, type StorageSummary } from './summary';
import { readAiPrefs, readStoredAiPrefs } from './workspace';

import { clearDrafts as clearStoredDrafts } from '../../journal/store/draft-storage';

type CleanUpPart = keyof typeof dataToolStrings.en.cleanUp.parts;

/** What a clean-up touched, with the part of the workspace each key belongs to. */
type Touched = ReadonlyArray<{ keys: readonly string[]; name: CleanUpPart }>;

/**
 * A clean-up the vault (or the key store) refused: its sentence, then what did change. The
 * message is that in English; screens say it in their language from `reason` and `removed`.
 */
export class CleanUpRefusal extends Error {
  override name = 'CleanUpRefusal';
  constructor(
    readonly reason: string,
    readonly removed: readonly CleanUpPart[],
  ) {
    super(`${reason} ${changedSentence(removed)}`);
  }
}

const keysOf = (group: StorageGroup) => group.map((name) => storageKeys[name]);

/**
 * Waits until the vault has confirmed every key a clean-up touched (at most the host's own time
 * limit). When it has not, fails with the vault's sentence followed by what did change: nothing,
 * or the parts whose every key was confirmed.
 */
export async function confirmCleanUp(
  touched: Touched,
  limitMs = vaultAnswerLimitMs,
  doneBefore: readonly CleanUpPart[] = [],
): Promise<void> {
  const confirmation = await confirmStored(
    touched.flatMap((part) => part.keys),
    limitMs,
  );
  if (confirmation.ok) return;
  const unconfirmed = new Set(confirmation.unconfirmed);
  const done = [
    ...doneBefore,
    ...touched
      .filter((part) => part.keys.length > 0 && part.keys.every((key) => !unconfirmed.has(key)))
      .map((part) => part.name),
  ];
  throw new CleanUpRefusal(confirmation.reason, done);
}

/** "Nothing was changed." or, for example, "Only the saved AI chats were removed." */
export function changedSentence(done: readonly CleanUpPart[], language: Language = 'en'): string {
  const { t } = dataToolStrings.textIn(language);
  if (done.length === 0) return t('cleanUp.nothing');
  const names = done.map((part) => t(`cleanUp.parts.${part}`));
  const list =
    names.length === 1
      ? (names[0] as string)
      : t('cleanUp.lastOfList', { list: names.slice(0, -1).join(', '), last: names.at(-1) ?? '' });
  // Every part is named in the plural.
  return t('cleanUp.only', { list });
}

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

/** Clears the request log and the saved chats; resolves once the vault holds both. */
export async function clearAiHistoryConfirmed(limitMs = vaultAnswerLimitMs): Promise<void> {
  clearAiRequestHistory();
  clearChatSessions();
  await confirmCleanUp(
    [
      { keys: [storageKeys.aiPrefs], name: 'aiRequests' },
      { keys: [storageKeys.aiChatSessions], name: 'aiChats' },
    ],
    limitMs,
  );
}

/** Clears the drafts; resolves once the vault holds the empty list. */
export async function clearDrafts(limitMs = vaultAnswerLimitMs): Promise<void> {
  clearStoredDrafts();
  await confirmCleanUp([{ keys: [storageKeys.entryDrafts], name: 'drafts' }], limitMs);
}

const cloudKeyRecords = { keys: keysOf(cloudKeyKeys), name: 'keyRecords' as const };
// The key store forgets a key at once: a later refusal by the vault must not say nothing changed.
const savedCloudKeys = 'cloudKeys' as const;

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
  limitMs = vaultAnswerLimitMs,
): Promise<StorageSummary> {
  await forgetKeysInKeyStore(providerIds, limitMs);
  clearStorageGroup(cloudKeyKeys);
  await confirmCleanUp([cloudKeyRecords], limitMs, providerIds.length > 0 ? [savedCloudKeys] : []);
  return storageSummary();
}

/** Asks the key store to forget each key; fails saying whether some were forgotten all the same. */
async function forgetKeysInKeyStore(providerIds: readonly string[], limitMs: number) {
  const secrets = currentBridge()?.secrets;
  if (!secrets) return;
  const answers = await Promise.allSettled(
    providerIds.map((id) => withinLimit(secrets.removeCloudProviderSecret(id), limitMs)),
  );
  const failure = answers.find((answer) => answer.status === 'rejected');
  if (!failure) return;
  const some = answers.some((answer) => answer.status === 'fulfilled');
  throw new CleanUpRefusal(errorText(failure.reason), some ? ['someCloudKeys'] : []);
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
  limitMs = vaultAnswerLimitMs,
): Promise<StorageSummary> {
  const local = removal.local ?? true;
  const cloud = removal.cloud ?? true;
  const switchOff = removal.switchOffHelpers ?? true;
  const cloudIds = cloud ? storedCloudProviderIds() : [];
  if (cloud) await forgetCloudKeys(cloudIds, limitMs);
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
  await confirmCleanUp(
    [
      { keys: prefs === null ? [] : [storageKeys.aiPrefs], name: 'providers' },
      ...(cloud ? [cloudKeyRecords] : []),
    ],
    limitMs,
    cloudIds.length > 0 ? [savedCloudKeys] : [],
  );
  return storageSummary();
}

/**
 * Clears the journal data and cloud key groups (and the preferences group when asked). The
 * journal is left holding the built-in journals and an explicitly empty entry list, so the next
 * start shows an empty journal rather than first-run samples.
 */
export function deleteLocalData(options: { includePreferences?: boolean } = {}): void {
  // The two lists are written over rather than removed first: one change per key, so a refusal
  // leaves the page showing what the vault still holds.
  clearStorageGroup(journalDataKeys.filter((name) => name !== 'journals' && name !== 'entries'));
  clearStorageGroup(cloudKeyKeys);
  if (options.includePreferences) clearStorageGroup(preferenceKeys);
  writeStoredJson(storageKeys.journals, builtInJournals());
  writeStoredJson(storageKeys.entries, []);
}

/** `deleteLocalData`, resolving once the vault has confirmed every removal and write. */
export async function deleteLocalDataConfirmed(
  options: { includePreferences?: boolean } = {},
  limitMs = vaultAnswerLimitMs,
): Promise<void> {
  deleteLocalData(options);
  await confirmCleanUp(
    [
      { keys: [storageKeys.journals, storageKeys.entries], name: 'entriesAndJournals' },
      { keys: [storageKeys.aiPrefs], name: 'aiSettings' },
      { keys: [storageKeys.aiChatSessions], name: 'chats' },
      { keys: [storageKeys.entryDrafts], name: 'drafts' },
      cloudKeyRecords,
      ...(options.includePreferences
        ? [{ keys: keysOf(preferenceKeys), name: 'preferences' as const }]
        : []),
    ],
    limitMs,
  );
}
