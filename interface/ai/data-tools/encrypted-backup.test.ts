// @vitest-environment jsdom
import { createDecipheriv, pbkdf2Sync } from 'node:crypto';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { storageKeys } from '../../foundation';
import { removeShell } from '../../foundation/testing/fake-host';
import type { FakeHost } from '../../foundation/testing/fake-host';
import { sealText } from './backup-cipher';
import {
  checkBackupFile,
  createEncryptedBackup,
  dataToolMessages,
  restoreEncryptedBackup,
  type BackupEnvelope,
  type DataFile,
} from './index';
import {
  openVault,
  richWorkspace,
  settle,
  storeWorkspace,
  withVaultPicturesInline,
} from './testing/workspace';

afterEach(() => removeShell());

const passphrase = '  harbour lanterns  ';
const at = new Date(2026, 2, 9, 8, 15);

// One backup (the key derivation is deliberately slow) shared by the tests that only read it.
let backup: DataFile<BackupEnvelope>;
let exportedEntries: string | undefined;

beforeAll(async () => {
  const host = await openVault();
  await storeWorkspace(richWorkspace());
  backup = await createEncryptedBackup(passphrase, {}, at);
  exportedEntries = host.vault.get(storageKeys.entries);
  removeShell();
});

const asFile = (value: unknown) =>
  new Blob([typeof value === 'string' ? value : JSON.stringify(value)], {
    type: 'application/json',
  });

interface Envelope {
  schema: unknown;
  version: unknown;
  kdf: Record<string, unknown>;
  cipher: Record<string, unknown>;
  payload?: string;
}

/** The backup's envelope with some fields changed. */
function altered(change: (envelope: Envelope) => void): Blob {
  const envelope = JSON.parse(backup.text) as Envelope;
  change(envelope);
  return asFile(envelope);
}

/** A workspace that differs from the backup's, to see whether a restore changed anything. */
async function otherWorkspace(): Promise<FakeHost> {
  const host = await openVault();
  await storeWorkspace({ [storageKeys.entries]: [{ id: 'e-other', title: 'Still here' }] });
  return host;
}

describe('creating an encrypted backup', () => {
  it('writes the envelope in the fixed layout, sealed as the file format says', () => {
    expect(backup.filename).toBe('quenby-encrypted-backup-2026-03-09.json');
    expect(backup.mimeType).toBe('application/json');
    expect(backup.text).toBe(`${JSON.stringify(backup.data, null, 2)}\n`);
    const envelope = backup.data;
    expect(Object.keys(envelope)).toEqual([
      'schema',
      'version',
      'encryptedAt',
      'source',
      'kdf',
      'cipher',
      'payload',
    ]);
    expect(envelope).toMatchObject({
      schema: 'quenby.encrypted-data-export',
      version: 1,
      encryptedAt: at.toISOString(),
      source: 'quenby-local',
      kdf: { name: 'PBKDF2', hash: 'SHA-256', iterations: 210000 },
      cipher: { name: 'AES-GCM' },
    });
    expect(Object.keys(envelope.kdf)).toEqual(['name', 'hash', 'iterations', 'salt']);
    expect(Object.keys(envelope.cipher)).toEqual(['name', 'iv']);

    // Opened here with another implementation: PBKDF2-HMAC-SHA-256 over the passphrase as
    // typed, AES-256-GCM with the tag after the ciphertext, standard base64.
    const salt = Buffer.from(envelope.kdf.salt, 'base64');
    const iv = Buffer.from(envelope.cipher.iv, 'base64');
    const sealed = Buffer.from(envelope.payload, 'base64');
    expect([salt.length, iv.length]).toEqual([16, 12]);
    expect(salt.toString('base64')).toBe(envelope.kdf.salt);
    const key = pbkdf2Sync(Buffer.from(passphrase, 'utf8'), salt, 210000, 32, 'sha256');
    const decipher = createDecipheriv('aes-256-gcm', key, iv);
    decipher.setAuthTag(sealed.subarray(-16));
    const text = Buffer.concat([
      decipher.update(sealed.subarray(0, -16)),
      decipher.final(),
    ]).toString('utf8');
    // The full export file text, indentation and final line feed included, with both options on.
    expect(text.endsWith('\n}\n')).toBe(true);
    const inner = JSON.parse(text) as { includes: object; data: { entries: unknown } };
    expect(text).toBe(`${JSON.stringify(inner, null, 2)}\n`);
    expect(inner.includes).toMatchObject({ aiRequestHistory: true, preferences: true });
    expect(JSON.stringify(inner.data.entries)).toBe(exportedEntries);
  });

  it('draws a fresh salt and nonce every time', async () => {
    await openVault();
    const second = await createEncryptedBackup(passphrase, {}, at);
    expect(second.data.kdf.salt).not.toBe(backup.data.kdf.salt);
    expect(second.data.cipher.iv).not.toBe(backup.data.cipher.iv);
    expect(second.data.payload).not.toBe(backup.data.payload);
  });

  it.each([
    ['seven letters and a space', 'abcdefg '],
    ['two letters inside eight spaces', '    ab    '],
    ['nothing', ''],
  ])('refuses a passphrase of %s', async (_name, short) => {
    await openVault();
    await expect(createEncryptedBackup(short)).rejects.toThrow(
      'Use at least 8 characters for an encrypted backup passphrase.',
    );
  });
});

describe('a chosen file that is not the backup asked for', () => {
  it.each([
    ['standard', 'not json', dataToolMessages.notABackup],
    ['encrypted', '{"entries": [', dataToolMessages.notABackup],
    ['standard', 'encrypted', dataToolMessages.encryptedNotStandard],
    [
      'encrypted',
      '{"schema":"norv.data-export","version":1}',
      dataToolMessages.standardNotEncrypted,
    ],
    ['standard', '{"schema":"quenby.notes","version":1}', dataToolMessages.unsupportedExport],
    ['encrypted', '[1, 2]', dataToolMessages.unsupportedBackup],
  ] as const)('%s restore of %s says what it is', async (kind, text, message) => {
    const host = await otherWorkspace();
    const before = new Map(host.vault);
    const file = asFile(text === 'encrypted' ? backup.text : text);
    await expect(checkBackupFile(file, kind)).rejects.toThrow(message);
    await settle();
    expect(host.vault).toEqual(before);
  });
});

describe('restoring an encrypted backup', () => {
  it('needs the passphrase exactly as typed, and leaves everything as it was otherwise', async () => {
    const host = await otherWorkspace();
    const before = new Map(host.vault);
    for (const wrong of [passphrase.trim(), 'harbour lanterns!']) {
      await expect(restoreEncryptedBackup(asFile(backup.text), wrong)).rejects.toThrow(
        'That passphrase did not unlock this backup.',
      );
    }
    await settle();
    expect(host.vault).toEqual(before);

    const summary = await restoreEncryptedBackup(asFile(backup.text), passphrase);
    expect(summary).toMatchObject({ entryCount: 3, aiChatSessionCount: 1, cloudProviderCount: 2 });
    // The picture is stored apart again, byte for byte.
    expect(host.vault.get(storageKeys.entries)).not.toContain('data:image/');
    expect(withVaultPicturesInline(host, host.vault.get(storageKeys.entries))).toBe(
      exportedEntries,
    );
    expect(host.vault.get(storageKeys.theme)).toBe('dark');
  });

  it.each([
    [
      'one changed character of the payload',
      (e: Envelope) => {
        const payload = e.payload!;
        const swap = payload[40] === 'A' ? 'B' : 'A';
        e.payload = `${payload.slice(0, 40)}${swap}${payload.slice(41)}`;
      },
      'That passphrase did not unlock this backup.',
    ],
    [
      'a payload that is not base64',
      (e: Envelope) => (e.payload = `${e.payload!.slice(4)}!!!!`),
      'That passphrase did not unlock this backup.',
    ],
    ['the earlier schema name', (e: Envelope) => (e.schema = 'norv.encrypted-data-export'), null],
    [
      'another schema',
      (e: Envelope) => (e.schema = 'quenby.notes'),
      'This is not a supported encrypted Quenby backup.',
    ],
    [
      'version 2',
      (e: Envelope) => (e.version = 2),
      'This is not a supported encrypted Quenby backup.',
    ],
    [
      'iterations as text',
      (e: Envelope) => (e.kdf.iterations = '210000'),
      'This encrypted backup is missing required encryption data.',
    ],
    [
      'zero iterations',
      (e: Envelope) => (e.kdf.iterations = 0),
      'This encrypted backup is missing required encryption data.',
    ],
    [
      '10,000,001 iterations',
      (e: Envelope) => (e.kdf.iterations = 10_000_001),
      'This encrypted backup is missing required encryption data.',
    ],
    [
      'a fractional count',
      (e: Envelope) => (e.kdf.iterations = 2.5),
      'This encrypted backup is missing required encryption data.',
    ],
    [
      'another hash',
      (e: Envelope) => (e.kdf.hash = 'SHA-1'),
      'This encrypted backup is missing required encryption data.',
    ],
    [
      'an empty salt',
      (e: Envelope) => (e.kdf.salt = ''),
      'This encrypted backup is missing required encryption data.',
    ],
    [
      'another cipher',
      (e: Envelope) => (e.cipher.name = 'AES-CBC'),
      'This encrypted backup is missing required encryption data.',
    ],
    [
      'no nonce',
      (e: Envelope) => delete e.cipher.iv,
      'This encrypted backup is missing required encryption data.',
    ],
    [
      'no payload',
      (e: Envelope) => delete e.payload,
      'This encrypted backup is missing required encryption data.',
    ],
  ])('with %s', async (_name, change, message) => {
    const host = await otherWorkspace();
    const before = new Map(host.vault);
    const restoring = restoreEncryptedBackup(altered(change), passphrase);
    if (message === null) {
      await expect(restoring).resolves.toMatchObject({ entryCount: 3 });
      return;
    }
    await expect(restoring).rejects.toThrow(message);
    await settle();
    expect(host.vault).toEqual(before);
  });

  it('refuses a short passphrase, and takes a long one whole', async () => {
    await otherWorkspace();
    await expect(restoreEncryptedBackup(asFile(backup.text), 'short   ')).rejects.toThrow(
      'Use at least 8 characters for an encrypted backup passphrase.',
    );
    // Nothing is cut: a passphrase that differs only after its 256th character does not open it.
    const long = `${'lantern '.repeat(40)}harbour`;
    const sealed = await createEncryptedBackup(long, {}, at);
    await expect(restoreEncryptedBackup(asFile(sealed.text), long.slice(0, 256))).rejects.toThrow(
      'That passphrase did not unlock this backup.',
    );
    await expect(restoreEncryptedBackup(asFile(sealed.text), long)).resolves.toMatchObject({
      renamedEntries: 0,
    });
  });

  it('writes nothing when the sealed text is not a valid export', async () => {
    const host = await otherWorkspace();
    const before = new Map(host.vault);
    const envelope = await sealText(
      passphrase,
      JSON.stringify({ schema: 'quenby.data-export', version: 2 }),
    );
    await expect(restoreEncryptedBackup(asFile(envelope), passphrase)).rejects.toThrow(
      'This is not a supported Quenby export file.',
    );
    await settle();
    expect(host.vault).toEqual(before);
  });
});
