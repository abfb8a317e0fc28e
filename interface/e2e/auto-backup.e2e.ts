// Automatic backups against the real host and a private keyring: made on request and when due at
// start, sealed under the passphrase from the keychain, the folder trimmed to the kept count with
// everything else left alone, and the host refusing names and folders that are not its own.
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { openBackup, type BackupEnvelope } from './backup-envelope';
import { goInApp, ipc, openApp, openWorld } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;
let scratch: string | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  if (scratch) await rm(scratch, { recursive: true, force: true });
  scratch = undefined;
});

const settingsKey = 'norv.autoBackup.v1';
const passphraseEntry = 'quenby-automatic-backup-passphrase';
const passphrase = ' tide tables at dawn ';
const pattern = /^quenby-auto-backup-\d{4}-\d{2}-\d{2}-\d{6}\.json$/;

const entries = [
  {
    id: 'e-harbour',
    date: '2026-03-02T09:00:00.000Z',
    title: 'Harbour walk',
    body: '<p>The lanterns came on one by one.</p>',
    moodIds: ['calm'],
    topicIds: [],
    journalId: 'everyday',
    createdAt: '2026-03-02T09:00:00.000Z',
    updatedAt: '2026-03-02T09:00:00.000Z',
    private: false,
    locked: false,
    excludedFromAi: false,
  },
];

async function call(command: string, args: unknown) {
  const answer = await ipc(world!.host, command, args);
  return answer;
}

async function store(key: string, value: unknown) {
  const answer = await call('quenby_write_storage_value', { key, value: JSON.stringify(value) });
  expect(answer.status).toBe(200);
}

async function stored(key: string): Promise<string | undefined> {
  const answer = await call('quenby_read_storage_values', { keys: [key] });
  return (answer.body as Record<string, string>)[key];
}

/** A fresh world with one entry, a folder for backups, and (when given) stored settings. */
async function open(settings?: Record<string, unknown>, savedPassphrase?: string) {
  world = await openWorld();
  scratch ??= await mkdtemp(path.join(tmpdir(), 'quenby-auto-backup-e2e-'));
  await store('norv.entries.v1', entries);
  await store('norv.aiPrefs', { setupCompleted: true });
  if (settings) await store(settingsKey, settings);
  // Every test sets the keychain entry itself: the private keyring lasts the whole run.
  await call('quenby_remove_cloud_provider_secret', { providerId: passphraseEntry });
  if (savedPassphrase !== undefined) {
    const saved = await call('quenby_save_cloud_provider_secret', {
      providerId: passphraseEntry,
      apiKey: JSON.stringify(savedPassphrase),
    });
    expect(saved.status).toBe(200);
  }
  return world;
}

async function showDataTab(page: Page) {
  await goInApp(page, '/settings');
  await page.getByRole('tab', { name: 'Data', exact: true }).click();
  await page.getByRole('heading', { name: 'Automatic backups' }).waitFor();
}

const card = (page: Page) => page.locator('.q-auto-backup');
const statusLine = (page: Page) => card(page).locator('.q-auto-backup__status');

async function typeInto(page: Page, label: string, text: string) {
  await card(page).getByLabel(label, { exact: true }).click();
  await page.keyboard.type(text);
}

async function backups(folder: string): Promise<string[]> {
  return (await readdir(folder)).filter((name) => pattern.test(name)).sort();
}

/** Opens an automatic backup: the encrypted backup format, under the passphrase. */
function decrypt(text: string, secret: string): string {
  expect((JSON.parse(text) as BackupEnvelope).schema).toBe('quenby.encrypted-data-export');
  return openBackup(text, secret);
}

describe('automatic backups', () => {
  it('turned on with a folder and a passphrase, "Back up now" writes a backup of the workspace', async () => {
    const { page, host } = await open();
    const folder = path.join(scratch!, 'Backups');
    await mkdir(folder);
    await openApp(page, host);
    await showDataTab(page);

    await card(page).getByRole('radio', { name: 'Daily' }).check();
    await typeInto(page, 'Backup folder', folder);
    await card(page).getByRole('button', { name: 'Use this folder' }).click();
    await typeInto(page, 'Automatic backup passphrase', passphrase);
    await card(page).getByRole('button', { name: 'Save passphrase' }).click();
    await expect
      .poll(() => card(page).textContent())
      .toContain('Passphrase saved in the system keychain.');
    await card(page).getByRole('button', { name: 'Back up now' }).click();
    // On a slow machine the look 3 s after start can find the backup due once the folder and
    // the passphrase are set, and make one of its own: each file counts, and each is whole.
    let made = 0;
    await expect
      .poll(
        async () => {
          const match = new RegExp(`^Last backup: today at .+ · (\\d+) kept in ${folder}$`).exec(
            (await statusLine(page).textContent()) ?? '',
          );
          made = Number(match?.[1] ?? 0);
          const idle = await card(page).getByRole('button', { name: 'Back up now' }).isEnabled();
          return idle && made > 0 && (await backups(folder)).length === made;
        },
        { timeout: 30_000 },
      )
      .toBe(true);
    expect(made).toBeLessThanOrEqual(2);

    const names = await backups(folder);
    const exported = JSON.parse(
      decrypt(await readFile(path.join(folder, names.at(-1)!), 'utf8'), passphrase),
    );
    expect(exported).toMatchObject({ schema: 'quenby.data-export', version: 1 });
    expect(exported.data.entries).toEqual(entries);

    // The choice is in the vault; the passphrase is only in the keychain.
    const settings = JSON.parse((await stored(settingsKey)) ?? '{}') as Record<string, unknown>;
    expect(settings).toMatchObject({ schedule: 'daily', folder, keep: 10, keptCount: made });
    expect(JSON.stringify(settings)).not.toContain(passphrase.trim());
    const kept = await call('quenby_get_cloud_provider_secret', { providerId: passphraseEntry });
    expect(kept.body).toBe(JSON.stringify(passphrase));
    const local = await page.evaluate(() => JSON.stringify({ ...localStorage }));
    expect(local).not.toContain(passphrase.trim());
  });

  it('keeps the newest backups up to the kept count and leaves other files alone', async () => {
    scratch = await mkdtemp(path.join(tmpdir(), 'quenby-auto-backup-e2e-'));
    const folder = scratch;
    const { page, host } = await open({ schedule: 'off', folder, keep: 2 }, passphrase);
    const old = [1, 2, 3].map((day) => `quenby-auto-backup-2020-01-0${day}-080000.json`);
    const strangers = ['notes.txt', 'quenby-auto-backup-latest.json', '.hidden.json.tmp'];
    for (const name of [...old, ...strangers]) await writeFile(path.join(folder, name), name);
    await openApp(page, host);
    await showDataTab(page);

    await card(page).getByRole('button', { name: 'Back up now' }).click();
    await expect
      .poll(() => statusLine(page).textContent(), { timeout: 30_000 })
      .toMatch(/^Last backup: today at .+ · 2 kept in /);
    const kept = await backups(folder);
    expect(kept).toHaveLength(2);
    expect(kept[0]).toBe(old[2]);
    for (const name of strangers)
      expect(await readFile(path.join(folder, name), 'utf8')).toBe(name);
  });

  it('the host refuses names that are not its own and writes nothing', async () => {
    await open();
    const folder = path.join(scratch!, 'Backups');
    await mkdir(folder);
    const good = 'quenby-auto-backup-2026-03-09-091200.json';
    for (const name of [`../${good}`, `sub/${good}`, '..', `${good}/..`, 'notes.txt']) {
      const answer = await call('quenby_write_backup_file', { folder, name, text: 'x', keep: 10 });
      expect(answer.status, name).not.toBe(200);
      expect(JSON.stringify(answer.body), name).toContain(
        'Quenby only writes backup files with its own names.',
      );
    }
    expect(await readdir(folder)).toEqual([]);
    expect((await readdir(scratch!)).sort()).toEqual(['Backups']);
  });

  it('a folder that is a file gives the failure sentence and a calm notice', async () => {
    scratch = await mkdtemp(path.join(tmpdir(), 'quenby-auto-backup-e2e-'));
    const file = path.join(scratch, 'not-a-folder');
    await writeFile(file, 'mine');
    const { page, host } = await open({ schedule: 'daily', folder: file, keep: 10 }, passphrase);
    await openApp(page, host);
    await showDataTab(page);
    await card(page).getByRole('button', { name: 'Back up now' }).click();
    await expect
      .poll(() => statusLine(page).textContent(), { timeout: 30_000 })
      .toBe('The backup folder is a file, not a folder.');
    await expect
      .poll(() => card(page).getByRole('alert').textContent())
      .toContain('Quenby will try again');
    expect(await readFile(file, 'utf8')).toBe('mine');
  });

  it('a restart with a backup due makes one, and none when it is not due', async () => {
    scratch = await mkdtemp(path.join(tmpdir(), 'quenby-auto-backup-e2e-'));
    const folder = scratch;
    const recent = new Date(Date.now() - 60_000).toISOString();
    const { page, host } = await open(
      { schedule: 'daily', folder, keep: 10, lastBackupAt: recent, keptCount: 1 },
      passphrase,
    );
    await openApp(page, host);
    // Past the look after start: nothing was due.
    await page.waitForTimeout(5_000);
    expect(await backups(folder)).toEqual([]);
    await page.goto('about:blank');

    const twoDaysAgo = new Date(Date.now() - 2 * 24 * 3_600_000).toISOString();
    await store(settingsKey, { schedule: 'daily', folder, keep: 10, lastBackupAt: twoDaysAgo });
    const restarted = await world!.restartHost();
    await openApp(page, restarted);
    await expect.poll(() => backups(folder), { timeout: 30_000 }).toHaveLength(1);
    const [name] = await backups(folder);
    const exported = JSON.parse(
      decrypt(await readFile(path.join(folder, name!), 'utf8'), passphrase),
    );
    expect(exported.data.entries).toEqual(entries);
    await expect
      .poll(async () => JSON.parse((await stored(settingsKey)) ?? '{}').lastBackupAt)
      .not.toBe(twoDaysAgo);
  });
});
