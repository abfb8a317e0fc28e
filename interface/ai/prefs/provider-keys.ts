// Provider keys, as the interface handles them. The keys live in the system keychain behind the
// host; the page only hands a typed key over once and keeps a record of which profiles have one.
// No key is ever written to the preferences record, to storage, to a log or into an error.

import {
  currentBridge,
  errorText,
  readStoredJson,
  storageKeys,
  writeStoredJson,
} from '../../foundation';

export const keysNeedDesktopMessage =
  'Cloud API keys can only be saved in the Quenby desktop app, where they live in your system keychain.';

// Said instead of a failure text that happens to contain the key being saved.
const keySaveFailedMessage = 'Quenby could not save that key in the system keychain.';

type Secrets = NonNullable<ReturnType<typeof currentBridge>>['secrets'];

function secretsBridge(): Secrets | null {
  const secrets = currentBridge()?.secrets;
  return secrets && typeof secrets.saveCloudProviderSecret === 'function' ? secrets : null;
}

function readObject(key: string): Record<string, unknown> | null {
  const value = readStoredJson(key, null);
  return value !== null && typeof value === 'object' && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

/** The profiles whose key is known to be saved (the presence record). */
export function readKeyPresence(): Readonly<Record<string, true>> {
  const record = readObject(storageKeys.aiCloudProviderSecretPresence) ?? {};
  const presence: Record<string, true> = {};
  for (const [id, value] of Object.entries(record)) if (value === true) presence[id] = true;
  return presence;
}

function markKeyPresence(profileId: string, present: boolean): void {
  const presence = { ...readKeyPresence() };
  if (present === (presence[profileId] === true)) return;
  if (present) presence[profileId] = true;
  else delete presence[profileId];
  writeStoredJson(storageKeys.aiCloudProviderSecretPresence, presence);
}

/** A key an earlier version kept in storage; only ever read outside the desktop app. */
function legacyKey(profileId: string): string | null {
  const value = readObject(storageKeys.aiCloudProviderSecrets)?.[profileId];
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

/**
 * Hands a typed key to the system keychain and marks the profile as having one. A key of only
 * white space does nothing. Outside the desktop app keys cannot be saved at all.
 */
export async function saveCloudProviderKey(profileId: string, key: string): Promise<void> {
  const trimmed = key.trim();
  if (trimmed === '') return;
  const secrets = secretsBridge();
  if (!secrets) throw new Error(keysNeedDesktopMessage);
  try {
    await secrets.saveCloudProviderSecret(profileId, trimmed);
  } catch (reason) {
    // The host's sentences never name the key; anything that does is replaced, not passed on.
    if (errorText(reason).includes(trimmed)) throw new Error(keySaveFailedMessage);
    throw reason;
  }
  markKeyPresence(profileId, true);
}

/**
 * The saved key of a profile, or null. In the desktop app the keychain is asked (and the answer
 * recorded as presence); outside it, only a key an earlier version left in storage is found.
 */
export async function getCloudProviderKey(profileId: string): Promise<string | null> {
  const secrets = secretsBridge();
  if (!secrets) return legacyKey(profileId);
  const key = await secrets.getCloudProviderSecret(profileId);
  const found = typeof key === 'string' && key.trim() !== '' ? key : null;
  markKeyPresence(profileId, found !== null);
  return found;
}

/** Whether a profile has a key, from what the page already knows (no host call). */
export function hasCloudProviderKeyQuick(profileId: string): boolean {
  return legacyKey(profileId) !== null || readKeyPresence()[profileId] === true;
}

/** Whether a profile has a key, asking the keychain in the desktop app and recording the answer. */
export async function hasCloudProviderKey(profileId: string): Promise<boolean> {
  const secrets = secretsBridge();
  if (!secrets) return (await getCloudProviderKey(profileId)) !== null;
  const present = (await secrets.hasCloudProviderSecret(profileId)) === true;
  markKeyPresence(profileId, present);
  return present;
}

/** Forgets a profile's key: in the keychain first, then in the page's own records. */
export async function removeCloudProviderKey(profileId: string): Promise<void> {
  const secrets = secretsBridge();
  if (secrets) await secrets.removeCloudProviderSecret(profileId);
  const legacy = readObject(storageKeys.aiCloudProviderSecrets);
  if (legacy && Object.hasOwn(legacy, profileId)) {
    const { [profileId]: _forgotten, ...rest } = legacy;
    writeStoredJson(storageKeys.aiCloudProviderSecrets, rest);
  }
  markKeyPresence(profileId, false);
}
