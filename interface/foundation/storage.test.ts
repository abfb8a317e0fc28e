import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge } from './bridge';
import {
  clearStorageGroup,
  holdVaultWrites,
  readStoredJson,
  readStoredText,
  removeStoredValue,
  whenStored,
  writeStoredText,
} from './storage';
import { writeHoldLimitMs } from './native-backend';
import { preferenceKeys, shadowMarkerKey, startupReadKeys } from './storage-keys';
import { workspaceWritesKey } from './workspace-write';
import { FakeHost, refuseLocalValuesOver, removeShell, settle } from './testing/fake-host';

// A body list read at start-up that nothing parse-checks before the first screen.
const drafts = 'norv.entryDrafts.v1';
const theme = 'norv.theme';
const marker = (key: string) => localStorage.getItem(shadowMarkerKey(key));

let host: FakeHost;
let warn: ReturnType<typeof vi.spyOn>;

/** One page load against the same host and the same local storage. */
async function start() {
  host.install();
  const bridge = await buildBridge();
  await settle();
  return bridge;
}

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => removeShell());

describe('start-up and migration', () => {
  it('reads every start-up key in one command and migrates nothing on an empty first start', async () => {
    const bridge = await start();
    expect(bridge?.storageStatus).toEqual({ mode: 'native' });
    // With them comes the record of workspace changes, which never joins the value map.
    expect(host.calls).toEqual([
      {
        command: 'quenby_read_storage_values',
        args: { keys: [...startupReadKeys, workspaceWritesKey] },
      },
    ]);
    expect(startupReadKeys).toHaveLength(11);
    expect(startupReadKeys).not.toContain('norv.ai.cloudProviderSecrets.v1');
    expect(readStoredText(drafts)).toBeNull();
  });

  it('moves a browser-preview value into the vault and then drops the local copy', async () => {
    localStorage.setItem(drafts, '[1]');
    host.hold = true;
    await start();
    expect(readStoredText(drafts)).toBe('[1]');
    expect(host.writes()).toEqual([`${drafts}=[1]`]);
    expect(localStorage.getItem(drafts)).toBe('[1]');
    await host.release();
    expect(host.vault.get(drafts)).toBe('[1]');
    expect(localStorage.getItem(drafts)).toBeNull();
    expect(marker(drafts)).toBeNull();
  });

  it.each([
    { name: 'without a marker the vault wins', marked: false, expected: 'vault', written: [] },
    {
      name: 'a marker makes the local copy win',
      marked: true,
      expected: 'local',
      written: [`${drafts}=local`],
    },
  ])('$name', async ({ marked, expected, written }) => {
    host.vault.set(drafts, 'vault');
    localStorage.setItem(drafts, 'local');
    if (marked) localStorage.setItem(shadowMarkerKey(drafts), '1');
    await start();
    expect(readStoredText(drafts)).toBe(expected);
    expect(host.writes()).toEqual(written);
    expect(host.vault.get(drafts)).toBe(expected);
    // Unmarked local text is left where it is; a marked one is cleaned up once stored.
    expect(localStorage.getItem(drafts)).toBe(marked ? null : 'local');
  });

  it('keeps the device-local theme in local storage after moving it into the vault', async () => {
    localStorage.setItem(theme, 'dark');
    await start();
    expect(host.vault.get(theme)).toBe('dark');
    expect(localStorage.getItem(theme)).toBe('dark');
    // The next start finds equal texts and still leaves the local copy for the pre-paint step.
    await start();
    expect(host.writes()).toHaveLength(1);
    expect(localStorage.getItem(theme)).toBe('dark');
  });

  it('keeps the local value for the run when a migration write fails, and retries next start', async () => {
    localStorage.setItem(drafts, '[2]');
    host.failures.set(
      'quenby_write_storage_value',
      'Quenby could not save that local vault value.',
    );
    await start();
    expect(readStoredText(drafts)).toBe('[2]');
    expect(warn).toHaveBeenCalledWith(
      'Quenby could not finish desktop storage migration.',
      'Quenby could not save that local vault value.',
    );
    host.failures.clear();
    await start();
    expect(host.vault.get(drafts)).toBe('[2]');
    expect(localStorage.getItem(drafts)).toBeNull();
  });
});

describe('native writes', () => {
  it('reverts reads after a failed write, and the shadow brings the text back at the next start', async () => {
    host.vault.set(drafts, 'old');
    await start();
    host.failures.set(
      'quenby_write_storage_value',
      'Quenby could not save that local vault value.',
    );
    writeStoredText(drafts, 'new');
    expect(readStoredText(drafts)).toBe('new');
    await settle();
    expect(readStoredText(drafts)).toBe('old');
    expect(localStorage.getItem(drafts)).toBe('new');
    expect(marker(drafts)).toBe('1');

    host.failures.clear();
    await start();
    expect(readStoredText(drafts)).toBe('new');
    expect(host.vault.get(drafts)).toBe('new');
    expect(marker(drafts)).toBeNull();
  });

  it('keeps the shadow newest through three quick writes and ends with the newest in the vault', async () => {
    await start();
    host.hold = true;
    writeStoredText(drafts, 'a');
    writeStoredText(drafts, 'b');
    writeStoredText(drafts, 'c');
    expect(readStoredText(drafts)).toBe('c');
    expect(localStorage.getItem(drafts)).toBe('c');
    await settle();
    // One command in flight; the later two are folded into the next.
    expect(host.writes()).toEqual([`${drafts}=a`]);

    await host.release();
    expect(host.vault.get(drafts)).toBe('a');
    expect(localStorage.getItem(drafts)).toBe('c');
    expect(marker(drafts)).toBe('1');
    expect(host.writes()).toEqual([`${drafts}=a`, `${drafts}=c`]);

    await host.release();
    expect(host.vault.get(drafts)).toBe('c');
    expect(localStorage.getItem(drafts)).toBeNull();
    expect(marker(drafts)).toBeNull();
  });

  it('keeps the later text when an earlier write fails while a later one is waiting', async () => {
    host.vault.set(drafts, 'old');
    await start();
    host.hold = true;
    writeStoredText(drafts, 'first');
    writeStoredText(drafts, 'second');
    await host.release('Quenby could not save that local vault value.');
    expect(readStoredText(drafts)).toBe('second');
    await host.release();
    expect(host.vault.get(drafts)).toBe('second');
    expect(readStoredText(drafts)).toBe('second');
  });

  it('restores and shadows the value when a removal fails', async () => {
    host.vault.set(drafts, 'kept');
    await start();
    host.failures.set(
      'quenby_remove_storage_value',
      'Quenby could not remove that local vault value.',
    );
    removeStoredValue(drafts);
    expect(readStoredText(drafts)).toBeNull();
    await settle();
    expect(readStoredText(drafts)).toBe('kept');
    expect(localStorage.getItem(drafts)).toBe('kept');
    expect(marker(drafts)).toBe('1');
  });

  it('applies a write followed by a removal in order', async () => {
    await start();
    host.hold = true;
    writeStoredText(drafts, 'x');
    removeStoredValue(drafts);
    await host.release();
    await host.release();
    expect(host.vault.has(drafts)).toBe(false);
    expect(readStoredText(drafts)).toBeNull();
    expect(localStorage.getItem(drafts)).toBeNull();
  });

  it('clears a group key by key in the group order', async () => {
    for (const key of [
      'norv.theme',
      'norv.tamselStyle',
      'norv.profile.v1',
      'norv.editor.appearance',
    ]) {
      host.vault.set(key, 'v');
    }
    await start();
    clearStorageGroup(preferenceKeys);
    await settle();
    expect(
      host.calls.filter((c) => c.command === 'quenby_remove_storage_value').map((c) => c.args.key),
    ).toEqual(['norv.theme', 'norv.tamselStyle', 'norv.profile.v1', 'norv.editor.appearance']);
    expect(host.vault.size).toBe(0);
  });
});

describe('a local storage that refuses large values', () => {
  const large = 'L'.repeat(200);

  // A small write waits for the host while a large one, too big for a shadow, follows. Then the
  // host either confirms both or dies before answering; a new page load on the same vault follows.
  it.each([
    { name: 'both confirmed', ending: 'confirmed', vault: large },
    { name: 'host killed before answering', ending: 'killed', vault: 'old' },
  ])('never lets an older shadow outlive a newer write: $name', async ({ ending, vault }) => {
    host.vault.set(drafts, 'old');
    await start();
    refuseLocalValuesOver(100);
    host.hold = true;
    writeStoredText(drafts, 'small');
    expect(marker(drafts)).toBe('1');
    writeStoredText(drafts, large);
    // The older shadow is gone with its marker, and the loss of the shadow is logged.
    expect(localStorage.getItem(drafts)).toBeNull();
    expect(marker(drafts)).toBeNull();
    expect(warn).toHaveBeenCalledWith(
      expect.stringContaining('could not keep a local copy'),
      drafts,
    );
    expect(readStoredText(drafts)).toBe(large);

    if (ending === 'confirmed') {
      await host.release();
      await host.release();
    } else {
      const survivor = new FakeHost();
      for (const [key, value] of host.vault) survivor.vault.set(key, value);
      host = survivor;
    }
    const writtenBefore = host.writes().length;
    await start();
    expect(readStoredText(drafts)).toBe(vault);
    expect(host.vault.get(drafts)).toBe(vault);
    expect(host.writes().slice(writtenBefore)).toEqual([]);
  });

  it('says when a write is stored for good, following writes folded together', async () => {
    await start();
    host.hold = true;
    writeStoredText(drafts, 'a');
    const first = whenStored(drafts);
    writeStoredText(drafts, 'b');
    writeStoredText(drafts, 'c');
    const newest = whenStored(drafts);
    const outcomes: boolean[] = [];
    void newest.then((stored) => outcomes.push(stored));
    await host.release();
    expect(await first).toBe(true);
    expect(outcomes).toEqual([]);
    await host.release('Quenby could not save that local vault value.');
    expect(await newest).toBe(false);
    // Settled: asking again answers with the newest outcome at once.
    expect(await whenStored(drafts)).toBe(false);
    expect(await whenStored('norv.profile.v1')).toBe(true);
  });

  it('holds uploads but not the shadow; a page closed while held keeps the write', async () => {
    await start();
    host.hold = true;
    writeStoredText(drafts, 'a');
    const release = holdVaultWrites();
    writeStoredText(drafts, 'b');
    writeStoredText(drafts, 'c');
    await host.release();
    await settle();
    // 'a' was already on its way; the later writes wait for the hold, in memory and shadowed.
    expect(host.writes()).toEqual([`${drafts}=a`]);
    expect(readStoredText(drafts)).toBe('c');
    expect([localStorage.getItem(drafts), marker(drafts)]).toEqual(['c', '1']);
    let stored: boolean | undefined;
    void whenStored(drafts).then((value) => (stored = value));
    await settle();
    expect(stored).toBeUndefined();

    release();
    release();
    await host.release();
    expect(host.writes()).toEqual([`${drafts}=a`, `${drafts}=c`]);
    expect(stored).toBe(true);

    // Closed before release: the next start writes the shadow to the vault.
    holdVaultWrites();
    writeStoredText(drafts, 'd');
    host.hold = false;
    await start();
    expect(host.vault.get(drafts)).toBe('d');
    expect(readStoredText(drafts)).toBe('d');
  });

  it('lets held writes go once the hold has lasted its limit', async () => {
    await start();
    vi.useFakeTimers();
    try {
      holdVaultWrites();
      writeStoredText(drafts, 'late');
      await vi.advanceTimersByTimeAsync(writeHoldLimitMs - 1);
      expect(host.vault.has(drafts)).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
    } finally {
      vi.useRealTimers();
    }
    await settle();
    expect(host.vault.get(drafts)).toBe('late');
  });

  it.each([
    { name: 'in a fallback run', fallback: true },
    { name: 'outside the shell', fallback: false },
  ])('reports a refused local write as not stored $name', async ({ fallback }) => {
    if (fallback) {
      host.failures.set('quenby_read_storage_values', 'Quenby could not read the local vault.');
      await start();
    } else {
      removeShell();
    }
    refuseLocalValuesOver(100);
    writeStoredText(drafts, 'fits');
    expect(await whenStored(drafts)).toBe(true);
    writeStoredText(drafts, large);
    expect(await whenStored(drafts)).toBe(false);
  });
});

describe('readStoredJson', () => {
  it.each([
    { text: null, expected: 'fallback' },
    { text: '', expected: 'fallback' },
    { text: '{oops', expected: 'fallback' },
    { text: 'null', expected: null },
    { text: '[1,2]', expected: [1, 2] },
  ])('reads $text as $expected', ({ text, expected }) => {
    removeShell();
    if (text !== null) localStorage.setItem(drafts, text);
    expect(readStoredJson(drafts, 'fallback')).toEqual(expected);
  });
});

describe('outside the shell', () => {
  it('publishes no bridge and uses local storage directly', async () => {
    removeShell();
    expect(await buildBridge()).toBeNull();
    expect(window.quenbyDesktop).toBeUndefined();
    writeStoredText(drafts, 'local');
    expect(localStorage.getItem(drafts)).toBe('local');
    expect(marker(drafts)).toBeNull();
    expect(readStoredText(drafts)).toBe('local');
  });
});
