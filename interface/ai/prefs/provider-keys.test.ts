// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  getCloudProviderKey,
  hasCloudProviderKey,
  hasCloudProviderKeyQuick,
  keysNeedDesktopMessage,
  readKeyPresence,
  removeCloudProviderKey,
  saveCloudProviderKey,
} from './provider-keys';

const presenceKey = 'norv.ai.cloudProviderSecretPresence.v1';
const legacyKey = 'norv.ai.cloudProviderSecrets.v1';
const secret = 'sk-live-0123456789abcdef';

/** A keychain behind a stand-in bridge; storage stays in local storage. */
function installKeychain() {
  const keychain = new Map<string, string>();
  const secrets = {
    saveCloudProviderSecret: vi.fn(async (id: string, key: string) => {
      keychain.set(id, key);
    }),
    getCloudProviderSecret: vi.fn(async (id: string) => keychain.get(id) ?? null),
    hasCloudProviderSecret: vi.fn(async (id: string) => keychain.has(id)),
    removeCloudProviderSecret: vi.fn(async (id: string) => {
      keychain.delete(id);
    }),
  };
  window.quenbyDesktop = { version: 1, secrets } as never;
  return { keychain, secrets };
}

function everythingStored(): string {
  return Object.keys(localStorage)
    .map((key) => `${key}=${localStorage.getItem(key)}`)
    .join('\n');
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  delete window.quenbyDesktop;
});

describe('with the desktop bridge', () => {
  it('hands the trimmed key to the keychain and keeps only its presence', async () => {
    const { keychain } = installKeychain();
    await saveCloudProviderKey('c1', `  ${secret}\n`);
    expect(keychain.get('c1')).toBe(secret);
    expect(readKeyPresence()).toEqual({ c1: true });
    expect(hasCloudProviderKeyQuick('c1')).toBe(true);
    expect(everythingStored()).not.toContain(secret);
  });

  it('does nothing with a key of only white space', async () => {
    const { secrets } = installKeychain();
    await saveCloudProviderKey('c1', '   ');
    expect(secrets.saveCloudProviderSecret).not.toHaveBeenCalled();
    expect(readKeyPresence()).toEqual({});
  });

  it('passes a keychain failure on, unless it quotes the key', async () => {
    const { secrets } = installKeychain();
    secrets.saveCloudProviderSecret.mockRejectedValueOnce(
      'Quenby could not save that key in the system keychain.',
    );
    await expect(saveCloudProviderKey('c1', secret)).rejects.toBe(
      'Quenby could not save that key in the system keychain.',
    );
    secrets.saveCloudProviderSecret.mockRejectedValueOnce(new Error(`bad value "${secret}"`));
    const failure = await saveCloudProviderKey('c1', secret).catch((reason: unknown) => reason);
    expect(String(failure)).not.toContain(secret);
    expect(String(failure)).toContain('Quenby could not save that key');
    expect(readKeyPresence()).toEqual({});
  });

  it('records what the keychain answers, both ways', async () => {
    const { keychain, secrets } = installKeychain();
    localStorage.setItem(presenceKey, JSON.stringify({ stale: true, c1: true }));
    expect(await hasCloudProviderKey('stale')).toBe(false);
    keychain.set('c2', secret);
    expect(await getCloudProviderKey('c2')).toBe(secret);
    expect(readKeyPresence()).toEqual({ c1: true, c2: true });
    secrets.getCloudProviderSecret.mockResolvedValueOnce('');
    expect(await getCloudProviderKey('c1')).toBeNull();
    expect(readKeyPresence()).toEqual({ c2: true });
  });

  it('passes failures of has and get on unchanged, leaving presence as it was', async () => {
    const { secrets } = installKeychain();
    localStorage.setItem(presenceKey, JSON.stringify({ c1: true }));
    secrets.hasCloudProviderSecret.mockRejectedValueOnce(
      'Quenby could not open the system keychain.',
    );
    await expect(hasCloudProviderKey('c1')).rejects.toBe(
      'Quenby could not open the system keychain.',
    );
    expect(readKeyPresence()).toEqual({ c1: true });
  });

  it('forgets a key in the keychain, the legacy record and the presence record', async () => {
    const { keychain, secrets } = installKeychain();
    keychain.set('c1', secret);
    localStorage.setItem(presenceKey, JSON.stringify({ c1: true, c2: true }));
    localStorage.setItem(legacyKey, JSON.stringify({ c1: 'old-key', c2: 'other' }));
    secrets.removeCloudProviderSecret.mockRejectedValueOnce(
      'Quenby could not remove that key from the system keychain.',
    );
    await expect(removeCloudProviderKey('c1')).rejects.toBeTruthy();
    expect(readKeyPresence()).toEqual({ c1: true, c2: true });

    await removeCloudProviderKey('c1');
    expect(keychain.has('c1')).toBe(false);
    expect(readKeyPresence()).toEqual({ c2: true });
    expect(JSON.parse(localStorage.getItem(legacyKey)!)).toEqual({ c2: 'other' });
  });
});

describe('without the desktop bridge', () => {
  it('refuses to save a key and changes nothing', async () => {
    await expect(saveCloudProviderKey('c1', secret)).rejects.toThrow(keysNeedDesktopMessage);
    expect(everythingStored()).toBe('');
  });

  it('finds only keys an earlier version left in storage', async () => {
    localStorage.setItem(legacyKey, JSON.stringify({ c1: 'old-key', c2: '', c3: 7 }));
    expect(await getCloudProviderKey('c1')).toBe('old-key');
    expect(await hasCloudProviderKey('c1')).toBe(true);
    expect(hasCloudProviderKeyQuick('c1')).toBe(true);
    for (const id of ['c2', 'c3', 'c4']) {
      expect(await hasCloudProviderKey(id)).toBe(false);
      expect(hasCloudProviderKeyQuick(id)).toBe(false);
    }
    await removeCloudProviderKey('c1');
    expect(await getCloudProviderKey('c1')).toBeNull();
  });
});
