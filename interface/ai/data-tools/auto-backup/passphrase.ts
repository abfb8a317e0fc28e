// The automatic backups' passphrase lives in the system keychain, beside the provider keys and
// through the same host commands, under an entry of its own. It never goes to the vault, to
// local storage or into a message. The keychain entry holds the passphrase as a JSON string, so
// leading or trailing spaces survive the host's trimming of saved keys.

import { currentBridge } from '../../../foundation';
import { isUsablePassphrase } from '../backup-cipher';
import { dataToolMessages, fail } from '../messages';
import { dataToolStrings } from '../strings';

/** The keychain entry's account; no provider profile id can take this form. */
export const backupPassphraseEntry = 'quenby-automatic-backup-passphrase';

export const passphraseMessages = {
  ...dataToolStrings.en.passphrase,
  missing: dataToolStrings.en.autoBackup.choosePassphrase,
};

function secrets() {
  const bridge = currentBridge()?.secrets;
  return bridge && typeof bridge.getCloudProviderSecret === 'function' ? bridge : null;
}

/** Keychain failures are said in this feature's own words; the passphrase is never in them. */
async function keychain<T>(work: () => Promise<T>, failure: string): Promise<T> {
  try {
    return await work();
  } catch {
    throw new Error(failure);
  }
}

/** Saves the passphrase (used exactly as typed); resolves once the keychain has it. */
export async function saveBackupPassphrase(passphrase: string): Promise<void> {
  if (!isUsablePassphrase(passphrase)) fail(dataToolMessages.shortPassphrase);
  const bridge = secrets();
  if (!bridge) throw new Error(passphraseMessages.needsDesktop);
  await keychain(
    () => bridge.saveCloudProviderSecret(backupPassphraseEntry, JSON.stringify(passphrase)),
    passphraseMessages.saveFailed,
  );
}

/** The saved passphrase, or null when none is saved; fails when the keychain cannot answer. */
export async function readBackupPassphrase(): Promise<string | null> {
  const bridge = secrets();
  if (!bridge) throw new Error(passphraseMessages.needsDesktop);
  const stored = await keychain(
    () => bridge.getCloudProviderSecret(backupPassphraseEntry),
    passphraseMessages.readFailed,
  );
  if (typeof stored !== 'string' || stored === '') return null;
  try {
    const passphrase = JSON.parse(stored) as unknown;
    return typeof passphrase === 'string' && isUsablePassphrase(passphrase) ? passphrase : null;
  } catch {
    return null;
  }
}

/** Whether a passphrase is saved; false when there is no keychain to ask. */
export async function hasBackupPassphrase(): Promise<boolean> {
  const bridge = secrets();
  if (!bridge) return false;
  return keychain(
    async () => (await bridge.hasCloudProviderSecret(backupPassphraseEntry)) === true,
    passphraseMessages.readFailed,
  );
}
