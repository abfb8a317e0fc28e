import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge } from './bridge';
import { keptKey } from './kept-run';
import { addKeptRun, discardKeptRun, retryVault } from './recovery';
import { readStoredJson, readStoredText, removeStoredValue, writeStoredText } from './storage';
import { storageState } from './storage-state';
import { shadowMarkerKey } from './storage-keys';
import { FakeHost, removeShell, settle } from './testing/fake-host';

const entries = 'norv.entries.v1';
const journals = 'norv.journals.v1';
const profile = 'norv.profile.v1';
const aiPrefs = 'norv.aiPrefs';
const unreadable = 'Quenby could not unlock a local vault value.';

let host: FakeHost;
let warn: ReturnType<typeof vi.spyOn>;

/** One page load against the same host and the same local storage. */
async function start() {
  host.install();
  const bridge = await buildBridge();
  await settle();
  return bridge;
}

/** A page load whose start-up read fails, as with a vault file that cannot be decrypted. */
async function startOnFallback() {
  host.failures.set('quenby_read_storage_values', unreadable);
  await start();
  host.failures.clear();
}

const record = (id: string, updatedAt: string, title = id) => ({ id, updatedAt, title });
const json = (value: unknown) => JSON.stringify(value);
const titles = (text: string | undefined) =>
  (JSON.parse(text ?? '[]') as Array<{ title?: string; id: string }>).map((r) => r.title ?? r.id);
const vaultWritesSince = (count: number) => host.writes().slice(count);

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
});

afterEach(() => removeShell());

describe('a journal list in the vault that does not parse', () => {
  const cut = '[{"id":"e-1","title":"cut of';
  it.each([
    { key: entries, text: cut, fallback: true },
    { key: journals, text: '[{"id":"j-1"', fallback: true },
    { key: entries, text: json([record('e-2', '2026-02-01T00:00:00.000Z')]), fallback: false },
  ])('$key holding $text: off the vault $fallback, nothing written over it', async (row) => {
    host.vault.set(row.key, row.text);
    await start();
    if (!row.fallback) {
      expect(storageState().status).toEqual({ mode: 'native' });
      expect(readStoredJson(row.key, null)).toEqual(JSON.parse(row.text));
      return;
    }
    expect(storageState().status).toEqual({
      mode: 'browser-fallback',
      error: 'Quenby could not read part of your journal in the local vault.',
    });
    writeStoredText(row.key, '[]');
    await settle();
    expect(host.vault.get(row.key)).toBe(row.text);
    // "Try again" reads the vault again and finds the same.
    expect(await retryVault()).toMatchObject({ mode: 'browser-fallback' });
  });
});

describe('a run on fallback storage', () => {
  it('shows what this device has and keeps its writes apart from the vault keys and shadows', async () => {
    host.vault.set(entries, 'vault');
    localStorage.setItem(entries, 'unconfirmed');
    localStorage.setItem(shadowMarkerKey(entries), '1');
    await startOnFallback();
    expect(storageState().status).toEqual({ mode: 'browser-fallback', error: unreadable });
    expect(window.quenbyDesktop?.storageStatus).toEqual(storageState().status);
    expect(warn).toHaveBeenCalledWith(
      'Quenby desktop vault unavailable; using browser fallback storage.',
      unreadable,
    );
    // The newest text this device has is the unconfirmed shadow.
    expect(readStoredText(entries)).toBe('unconfirmed');

    writeStoredText(entries, 'fallback');
    expect(readStoredText(entries)).toBe('fallback');
    expect(localStorage.getItem(keptKey(entries))).toBe('fallback');
    removeStoredValue(entries);
    expect(readStoredText(entries)).toBeNull();
    // The shadow and its marker are left for the vault; nothing reached the host.
    expect(localStorage.getItem(entries)).toBe('unconfirmed');
    expect(localStorage.getItem(shadowMarkerKey(entries))).toBe('1');
    expect(host.writes()).toEqual([]);
  });

  it('takes a start-up answer that is not text for a failed read, never for an absent value', async () => {
    host.vault.set(entries, '[{"id":"kept"}]');
    host.install();
    const channel = window as unknown as Record<string, { invoke: (...a: unknown[]) => unknown }>;
    const real = channel.__QUENBY_INTERNALS__!.invoke;
    channel.__QUENBY_INTERNALS__ = {
      invoke: async (command: unknown, args: unknown) => {
        const answer = await real(command, args);
        return command === 'quenby_read_storage_values'
          ? { ...(answer as object), [entries]: {} }
          : answer;
      },
    };
    await buildBridge();
    await settle();
    expect(storageState().status).toEqual({
      mode: 'browser-fallback',
      error: 'Quenby could not read the local vault.',
    });
    writeStoredText(entries, '[]');
    await settle();
    expect(host.writes()).toEqual([]);
    expect(host.vault.get(entries)).toBe('[{"id":"kept"}]');
  });

  it('returns to the vault on "Try again" once the vault can be read, without a new page', async () => {
    host.vault.set(profile, '{"name":"Vault"}');
    await startOnFallback();
    host.failures.set('quenby_read_storage_values', 'Quenby could not read the local vault.');
    expect(await retryVault()).toEqual({
      mode: 'browser-fallback',
      error: 'Quenby could not read the local vault.',
    });
    expect(storageState()).toMatchObject({ status: { mode: 'browser-fallback' }, generation: 0 });
    expect(readStoredText(profile)).toBeNull();

    host.failures.clear();
    expect(await retryVault()).toEqual({ mode: 'native' });
    expect(storageState()).toMatchObject({ status: { mode: 'native' }, generation: 1 });
    expect(window.quenbyDesktop?.storageStatus).toEqual({ mode: 'native' });
    expect(readStoredText(profile)).toBe('{"name":"Vault"}');
    writeStoredText(profile, '{"name":"Back"}');
    await settle();
    expect(host.vault.get(profile)).toBe('{"name":"Back"}');
  });

  it('says when local storage refused one of its writes, until a later write is kept', async () => {
    await startOnFallback();
    const setItem = Storage.prototype.setItem;
    const refuse = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('Full.', 'QuotaExceededError');
    });
    writeStoredText(entries, '[1]');
    expect(storageState().unkeptChange).toBe(true);
    // The run still reads what it wrote.
    expect(readStoredText(entries)).toBe('[1]');
    refuse.mockImplementation(function (this: Storage, key: string, value: string) {
      setItem.call(this, key, value);
    });
    writeStoredText(entries, '[2]');
    expect(storageState().unkeptChange).toBe(false);
  });
});

describe('what a fallback run kept', () => {
  const vaultEntries = [
    record('a', '2026-03-05T00:00:00.000Z', 'vault a'),
    record('b', '2026-03-01T00:00:00.000Z', 'vault b'),
  ];

  /** A vault with entries, journals and a profile; a fallback run that changed each. */
  async function keepARun() {
    host.vault.set(entries, json(vaultEntries));
    host.vault.set(journals, json([{ id: 'everyday' }]));
    host.vault.set(profile, '{"name":"Vault"}');
    await startOnFallback();
    writeStoredText(
      entries,
      json([
        record('new', '2026-03-09T00:00:00.000Z'),
        record('a', '2026-03-02T00:00:00.000Z', 'older kept a'),
        record('b', '2026-03-09T00:00:00.000Z', 'newer kept b'),
      ]),
    );
    writeStoredText(journals, json([{ id: 'everyday' }, { id: 'j-new' }]));
    writeStoredText(profile, '{"name":"Kept"}');
    writeStoredText(aiPrefs, '{"setupCompleted":true}');
  }

  it('is offered when the vault opens, and nothing reaches the vault until it is added', async () => {
    await keepARun();
    const before = host.writes().length;
    await start();
    expect(storageState().kept).toEqual([
      { key: aiPrefs, text: '{"setupCompleted":true}', items: 1 },
      {
        key: entries,
        text: json([
          record('new', '2026-03-09T00:00:00.000Z'),
          vaultEntries[0],
          record('b', '2026-03-09T00:00:00.000Z', 'newer kept b'),
        ]),
        items: 2,
      },
      { key: journals, text: json([{ id: 'everyday' }, { id: 'j-new' }]), items: 1 },
    ]);
    expect(readStoredText(entries)).toBe(json(vaultEntries));
    expect(vaultWritesSince(before)).toEqual([]);

    expect(await addKeptRun()).toBe(true);
    // A newer vault copy stays; a value the vault already holds (the profile) stays as it is.
    expect(titles(host.vault.get(entries))).toEqual(['new', 'vault a', 'newer kept b']);
    expect(titles(host.vault.get(journals))).toEqual(['everyday', 'j-new']);
    expect(host.vault.get(aiPrefs)).toBe('{"setupCompleted":true}');
    expect(host.vault.get(profile)).toBe('{"name":"Vault"}');
    expect(storageState()).toMatchObject({ kept: null, generation: 1 });
    expect(localStorage.getItem(keptKey(entries))).toBeNull();
    // Nothing is offered at the next start.
    await start();
    expect(storageState().kept).toBeNull();
  });

  it('stays kept and offered while the vault has not confirmed what was added', async () => {
    await keepARun();
    await start();
    host.failures.set(
      'quenby_write_storage_value',
      'Quenby could not save that local vault value.',
    );
    expect(await addKeptRun()).toBe(false);
    expect(titles(host.vault.get(entries))).toEqual(['vault a', 'vault b']);
    expect(storageState().kept?.map((change) => change.key)).toEqual([aiPrefs, entries, journals]);
    // The next start writes the merged texts from their shadows, and then nothing is left to add.
    host.failures.clear();
    await start();
    expect(titles(host.vault.get(entries))).toEqual(['new', 'vault a', 'newer kept b']);
    expect(storageState().kept).toBeNull();
  });

  it.each([
    { name: 'discarded on request', discard: true },
    { name: 'let go by itself when the vault already holds all of it', discard: false },
  ])('is $name', async ({ discard }) => {
    host.vault.set(entries, json(vaultEntries));
    await startOnFallback();
    writeStoredText(
      entries,
      json(discard ? [record('new', '2026-03-09T00:00:00.000Z')] : vaultEntries),
    );
    await start();
    expect(storageState().kept === null).toBe(!discard);
    if (discard) discardKeptRun();
    expect(storageState().kept).toBeNull();
    expect(localStorage.getItem(keptKey(entries))).toBeNull();
    expect(host.vault.get(entries)).toBe(json(vaultEntries));
  });

  it('is read back by a later fallback run as the newest this device has', async () => {
    await keepARun();
    await startOnFallback();
    expect(titles(readStoredText(entries) ?? undefined)).toEqual([
      'new',
      'older kept a',
      'newer kept b',
    ]);
  });
});
