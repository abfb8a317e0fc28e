// Where pictures are kept: each as its own vault value, reached through the host's storage
// commands directly. Picture values never enter the value map or the write shadow: the page holds
// only the few it shows (see picture-cache), and a body refers to a picture only once the vault
// has confirmed it, so nothing about a picture needs a second copy on this device.
//
// Only a run whose vault is open keeps pictures apart. In the browser preview and while the
// vault cannot be read, pictures stay inline in their bodies, as they always could; the next run
// with the vault moves them out.

import { currentBridge } from '../bridge';
import { invokeCommand } from '../shell-channel';
import { sendVaultWrite } from '../vault-write';
import { pictureKeyPrefix } from './picture-refs';

export function picturesStoredApart(): boolean {
  return currentBridge()?.storageStatus?.mode === 'native';
}

/** Resolves once the vault has stored `dataUrl` under `key`; rejects with the host's sentence. */
export async function putPictureValue(key: string, dataUrl: string): Promise<void> {
  await sendVaultWrite(invokeCommand, key, dataUrl);
}

/** The longest run of keys read in one command: a few pictures, never a whole journal's. */
const readBatch = 4;

/** The stored values of `keys` that have one. */
export async function readPictureValues(keys: readonly string[]): Promise<Map<string, string>> {
  const out = new Map<string, string>();
  const batches: string[][] = [];
  for (let at = 0; at < keys.length; at += readBatch) batches.push(keys.slice(at, at + readBatch));
  await Promise.all(
    batches.map(async (batch) => {
      const values = await invokeCommand('quenby_read_storage_values', { keys: batch });
      if (values === null || typeof values !== 'object') return;
      for (const [key, value] of Object.entries(values as Record<string, unknown>)) {
        if (typeof value === 'string') out.set(key, value);
      }
    }),
  );
  return out;
}

export async function removePictureValue(key: string): Promise<void> {
  await invokeCommand('quenby_remove_storage_value', { key });
}

/** The keys of every picture the vault holds. */
export async function listPictureKeys(): Promise<string[]> {
  const keys = await invokeCommand('quenby_list_storage_keys', { prefix: pictureKeyPrefix });
  return Array.isArray(keys) ? keys.filter((key): key is string => typeof key === 'string') : [];
}
