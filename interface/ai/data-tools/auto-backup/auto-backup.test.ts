// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { storageKeys } from '../../../foundation';
import { backupFileParts } from '../../../foundation/backup-file';
import { shellInternalsName } from '../../../foundation/shell-channel';
import { removeShell } from '../../../foundation/testing/fake-host';
import { writePartLength } from '../../../foundation/vault-write';
import { openVault, settle } from '../testing/workspace';
import {
  autoBackupFileName,
  backupStatusLine,
  isBackupDue,
  runAutomaticBackup,
  saveBackupPassphrase,
  type AutoBackupSettings,
} from './index';
import { backUpIfDue } from './run';
import { defaultAutoBackupSettings, readAutoBackupSettings } from './settings';
import type { WorkspaceLists } from '../workspace';

afterEach(() => removeShell());

const settings = (change: Partial<AutoBackupSettings>): AutoBackupSettings => ({
  ...defaultAutoBackupSettings,
  folder: '/home/ada/Backups',
  ...change,
});

describe('when a backup is due', () => {
  const now = new Date(2026, 2, 9, 8, 30);
  const at = (day: number, hour = 9) => new Date(2026, 2, day, hour).toISOString();
  it.each([
    ['off', { schedule: 'off' }, false],
    ['no folder yet', { schedule: 'daily', folder: '' }, false],
    ['never backed up', { schedule: 'daily' }, true],
    ['daily, made earlier today', { schedule: 'daily', lastBackupAt: at(9, 1) }, false],
    ['daily, made late yesterday', { schedule: 'daily', lastBackupAt: at(8, 23) }, true],
    ['weekly, six days back', { schedule: 'weekly', lastBackupAt: at(3) }, false],
    ['weekly, seven days back', { schedule: 'weekly', lastBackupAt: at(2, 23) }, true],
    [
      'a last backup after now (clock set back)',
      { schedule: 'weekly', lastBackupAt: at(20) },
      true,
    ],
    [
      'a failure since the last backup changes nothing',
      { schedule: 'daily', lastBackupAt: at(9, 1), lastFailure: 'x', lastAttemptAt: at(9, 8) },
      false,
    ],
  ] as const)('%s', (_name, change, due) => {
    expect(isBackupDue(settings(change), now)).toBe(due);
  });
});

describe('the file name and the status line', () => {
  it('names the file by local date and time, as the host requires', () => {
    expect(autoBackupFileName(new Date(2026, 2, 9, 8, 5, 7))).toBe(
      'quenby-auto-backup-2026-03-09-080507.json',
    );
  });

  it('says the last backup, the failure, or what is missing', () => {
    const now = new Date(2026, 2, 9, 12, 0);
    const morning = new Date(2026, 2, 9, 9, 12);
    const time = morning.toLocaleTimeString('en-US', { hour: '2-digit', minute: '2-digit' });
    const done = settings({ lastBackupAt: morning.toISOString(), keptCount: 7 });
    expect(backupStatusLine(done, true, now)).toBe(
      `Last backup: today at ${time} · 7 kept in /home/ada/Backups`,
    );
    const failed = { ...done, lastFailure: 'The backup folder is a file, not a folder.' };
    expect(backupStatusLine(failed, true, now)).toBe('The backup folder is a file, not a folder.');
    expect(backupStatusLine(settings({ folder: '' }), true, now)).toBe(
      'Choose a folder for automatic backups.',
    );
    expect(backupStatusLine(settings({}), false, now)).toBe(
      'Choose a passphrase for automatic backups.',
    );
  });
});

describe('the file in parts', () => {
  it('keeps every character whole and every part within the limit', () => {
    const ascii = new TextEncoder().encode('A'.repeat(writePartLength * 2 + 5));
    // A four-byte character straddling a byte slice, and a surrogate pair at a part's edge.
    const wide = new TextEncoder().encode(`${'b'.repeat(writePartLength - 2)}🌊${'c'.repeat(9)}`);
    const text = `${'d'.repeat(writePartLength - 1)}🌊tail`;
    const pieces = ['{"head": "', ascii, wide, text, '"}\n'];
    const parts = backupFileParts(pieces);
    const whole = pieces
      .map((piece) => (typeof piece === 'string' ? piece : new TextDecoder().decode(piece)))
      .join('');
    expect(parts.join('')).toBe(whole);
    for (const part of parts) {
      expect(part.length).toBeLessThanOrEqual(writePartLength);
      expect(/^[\udc00-\udfff]/.test(part) || /[\ud800-\udbff]$/.test(part)).toBe(false);
    }
    expect(backupFileParts([''])).toEqual(['']);
  });
});

/** A desktop host whose keychain and backup folder live in memory; file writes can be held. */
async function backupHost() {
  const host = await openVault();
  const keychain = new Map<string, string>();
  const files = new Map<string, string>();
  let holdFiles = false;
  let fileFailure: string | null = null;
  const held: Array<() => void> = [];
  type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;
  const internals = (window as unknown as Record<string, { invoke: Invoke }>)[shellInternalsName]!;
  const storageInvoke = internals.invoke;
  internals.invoke = (command: string, args: Record<string, unknown>) => {
    switch (command) {
      case 'quenby_save_cloud_provider_secret':
        keychain.set(String(args.providerId), String(args.apiKey).trim());
        return Promise.resolve(null);
      case 'quenby_get_cloud_provider_secret':
        return Promise.resolve(keychain.get(String(args.providerId)) ?? null);
      case 'quenby_has_cloud_provider_secret':
        return Promise.resolve(keychain.has(String(args.providerId)));
      case 'quenby_write_backup_file': {
        const answer = () => {
          if (fileFailure) throw fileFailure;
          const name = `${String(args.folder)}/${String(args.name)}`;
          files.set(name, (files.get(name) ?? '') + String(args.text));
          const last = args.parts === undefined || Number(args.part) === Number(args.parts) - 1;
          return last ? { written: true, kept: files.size, removed: 0 } : { written: false };
        };
        if (!holdFiles) return new Promise((resolve) => resolve(answer()));
        return new Promise((resolve, reject) =>
          held.push(() => {
            try {
              resolve(answer());
            } catch (error) {
              reject(error);
            }
          }),
        );
      }
      default:
        return storageInvoke(command, args);
    }
  };
  return {
    host,
    keychain,
    files,
    holdFiles: () => (holdFiles = true),
    failFiles: (sentence: string) => (fileFailure = sentence),
    /** Waits for the file to reach the host. */
    arrived: async () => {
      while (held.length === 0) await settle();
    },
    release: async () => {
      held.shift()?.();
      await settle();
    },
  };
}

const folder = '/home/ada/Backups';

describe('one automatic backup', () => {
  it('keeps the passphrase exactly as typed, in the keychain only', async () => {
    const world = await backupHost();
    await saveBackupPassphrase('  harbour lanterns  ');
    expect([...world.keychain.values()]).toEqual(['"  harbour lanterns  "']);
    expect([...world.host.vault.values()].join('')).not.toContain('harbour');
  });

  it('reports the backup done only once the host confirmed the file', async () => {
    const world = await backupHost();
    await saveBackupPassphrase('harbour lanterns');
    const { updateAutoBackupSettings } = await import('./settings');
    updateAutoBackupSettings({ schedule: 'daily', folder, keep: 4 });
    world.holdFiles();
    const now = new Date(2026, 2, 9, 9, 12, 3);
    const running = runAutomaticBackup(now);
    // A second request while one runs joins it instead of writing a second file.
    expect(runAutomaticBackup(now)).toBe(running);
    await world.arrived();
    // Until the host answers, nothing says the backup was made.
    expect(readAutoBackupSettings().lastBackupAt).toBeNull();
    await world.release();
    const outcome = await running;
    expect(outcome.ok).toBe(true);
    expect([...world.files.keys()]).toEqual([
      `${folder}/quenby-auto-backup-2026-03-09-091203.json`,
    ]);
    const stored = JSON.parse(world.host.vault.get(storageKeys.autoBackup) ?? '{}') as object;
    expect(stored).toMatchObject({
      lastBackupAt: now.toISOString(),
      keptCount: 1,
      lastFailure: null,
    });
    expect(JSON.stringify(stored)).not.toContain('harbour');
  });

  it('keeps the failure for the card and leaves the last good backup as it was', async () => {
    const world = await backupHost();
    await saveBackupPassphrase('harbour lanterns');
    const { updateAutoBackupSettings } = await import('./settings');
    const earlier = new Date(2026, 2, 1, 9).toISOString();
    updateAutoBackupSettings({ schedule: 'daily', folder, lastBackupAt: earlier, keptCount: 3 });
    world.failFiles('The backup folder is a file, not a folder.');
    const outcome = await runAutomaticBackup(new Date(2026, 2, 9, 9));
    expect(outcome).toMatchObject({
      ok: false,
      message: 'The backup folder is a file, not a folder.',
    });
    expect(readAutoBackupSettings()).toMatchObject({
      lastBackupAt: earlier,
      keptCount: 3,
      lastFailure: 'The backup folder is a file, not a folder.',
    });
  });

  it('fails with its own sentence when no passphrase is saved', async () => {
    const world = await backupHost();
    const { updateAutoBackupSettings } = await import('./settings');
    updateAutoBackupSettings({ schedule: 'daily', folder });
    const outcome = await runAutomaticBackup(new Date(2026, 2, 9, 9));
    expect(outcome).toMatchObject({
      ok: false,
      message: 'Choose a passphrase for automatic backups.',
    });
    expect(world.files.size).toBe(0);
  });
});

describe('the schedule', () => {
  it('never backs up an empty journal on schedule, so empty copies cannot rotate good ones away', async () => {
    const world = await backupHost();
    await saveBackupPassphrase('harbour lanterns');
    const { updateAutoBackupSettings } = await import('./settings');
    updateAutoBackupSettings({ schedule: 'daily', folder });
    const now = new Date(2026, 2, 9, 9);
    const journals = [{ id: 'j-1', name: 'Journal' }] as unknown as WorkspaceLists['journals'];
    expect(await backUpIfDue(now, { journals, entries: [] })).toBeNull();
    expect(world.files.size).toBe(0);
    // Asked for by hand, it is still made.
    expect((await runAutomaticBackup(now, { journals, entries: [] })).ok).toBe(true);
    expect(world.files.size).toBe(1);
  });
});
