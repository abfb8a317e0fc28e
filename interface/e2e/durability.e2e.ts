// What survives when the host dies mid-write, and what a run on fallback storage shows and keeps,
// against the real host and Chromium's real local storage (about 5 MB per origin).
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page, Route } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld, readTree } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');
/** The arguments of a vault write; a long value comes in numbered parts of one upload. */
interface WriteArgs {
  key?: string;
  value?: string;
  upload?: string;
  part?: number;
  parts?: number;
}

const entriesKey = 'norv.entries.v1';
const draftsKey = 'norv.entryDrafts.v1';
const shadowMarker = (key: string) => `quenby.nativeWriteShadow:${key}`;

interface StoredEntry {
  id: string;
  title: string;
  body: string;
}

const entry = (id: string, title: string, body: string, date = new Date()) => ({
  id,
  date: date.toISOString(),
  title,
  body,
  moodIds: [],
  topicIds: [],
  journalId: 'everyday',
  createdAt: date.toISOString(),
  updatedAt: date.toISOString(),
  private: false,
  locked: false,
  excludedFromAi: false,
});

async function writeValue(target: World, key: string, value: unknown) {
  const answer = await ipc(target.host, 'quenby_write_storage_value', {
    key,
    value: JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

async function vaultValue<T>(target: World, key: string): Promise<T | undefined> {
  const answer = await ipc(target.host, 'quenby_read_storage_values', { keys: [key] });
  expect(answer.status, JSON.stringify(answer.body)).toBe(200);
  const text = (answer.body as Record<string, string>)[key];
  return text === undefined ? undefined : (JSON.parse(text) as T);
}

/** Every console warning the page logs from now on. */
function collectWarnings(page: Page): string[] {
  const seen: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') seen.push(message.text());
  });
  return seen;
}

/** The vault file of `key` (its name is the key in URL-safe base64). */
async function vaultFile(target: World, key: string): Promise<string> {
  const name = `${Buffer.from(key).toString('base64url')}.json`;
  const found = (await readTree(target.data.dir)).find((item) => path.basename(item.file) === name);
  if (!found) throw new Error(`No vault file for ${key}.`);
  return found.file;
}

describe('a journal over 5 MB when the host dies before it answers "Save Entry"', () => {
  // Each step moves or parses the whole journal; a busy machine needs its time.
  const slow = { timeout: 60_000 };

  // About 6.5 million characters: more than local storage can hold as a write shadow.
  const longJournal = Array.from({ length: 5000 }, (_, at) =>
    entry(
      `e-long-${at}`,
      `Day ${at}`,
      `<p>${'A long, quiet day by the water. '.repeat(36)}</p>`,
      new Date(Date.UTC(1996, 0, 1) + at * 86_400_000),
    ),
  );

  it.each([
    { name: 'the host never got the entry list', reachesHost: false },
    { name: 'the host stored it but its answer was lost', reachesHost: true },
  ])(
    '$name: nothing older comes back, and the entry or its draft is there',
    async ({ reachesHost }) => {
      world = await openWorld();
      await writeValue(world, 'norv.aiPrefs', { setupCompleted: true });
      await writeValue(world, entriesKey, longJournal);
      const { page } = world;
      const warnings = collectWarnings(page);
      await openApp(page, world.host);

      await goInApp(page, '/new');
      await page.locator('.quenby-editor__text').click();
      await page.keyboard.type('Written before the crash');
      await expect
        .poll(async () => JSON.stringify((await vaultValue(world!, draftsKey)) ?? []), slow)
        .toContain('Written before the crash');

      // The entry list goes to the host; the page never hears back.
      let sent = false;
      let stored = false;
      // A list this long goes in parts and is written when the last part arrives: "reaches the
      // host" lets every part through and loses only the last answer; otherwise the first part
      // never leaves the page.
      await page.route('**/ipc/quenby_write_storage_value', async (route: Route) => {
        const { key, part, parts } = JSON.parse(route.request().postData() ?? '{}') as WriteArgs;
        if (key !== entriesKey) return route.continue();
        sent = true;
        if (!reachesHost) return;
        if (parts !== undefined && part !== parts - 1) return route.continue();
        await route.fetch();
        stored = true;
      });
      await page.getByRole('button', { name: 'Save Entry', exact: true }).click();
      await expect.poll(() => (reachesHost ? stored : sent), slow).toBe(true);

      // No shadow could hold the list, and no older one was left marked as newest.
      expect(
        await page.evaluate(
          ([key, marker]) => [localStorage.getItem(key!), localStorage.getItem(marker!)],
          [entriesKey, shadowMarker(entriesKey)],
        ),
      ).toEqual([null, null]);
      expect(warnings.some((text) => text.includes('could not keep a local copy'))).toBe(true);
      // The draft waits for a confirmation that never comes.
      expect(JSON.stringify(await vaultValue(world, draftsKey))).toContain(
        'Written before the crash',
      );

      const host = await world.restartHost('SIGKILL');
      await page.unroute('**/ipc/quenby_write_storage_value');
      // Whatever the next start writes under the entry list must be the newest list, never older.
      const startWrites: number[] = [];
      const uploads = new Map<string, string>();
      page.on('request', (request) => {
        if (!request.url().endsWith('/ipc/quenby_write_storage_value')) return;
        const { key, value, upload, part, parts } = JSON.parse(
          request.postData() ?? '{}',
        ) as WriteArgs;
        if (key !== entriesKey) return;
        let text = value ?? '';
        if (upload !== undefined && parts !== undefined) {
          text = (uploads.get(upload) ?? '') + text;
          uploads.set(upload, text);
          if (part !== parts - 1) return;
        }
        startWrites.push((JSON.parse(text || '[]') as unknown[]).length);
      });
      await openApp(page, host);

      // The draft is there to finish, on the new-entry screen.
      await goInApp(page, '/new');
      await expect
        .poll(() => page.locator('.quenby-editor__text').textContent(), slow)
        .toContain('Written before the crash');
      const expected = longJournal.length + (reachesHost ? 1 : 0);
      expect(startWrites.every((length) => length === expected)).toBe(true);
      const entries = (await vaultValue<StoredEntry[]>(world, entriesKey))!;
      expect(entries).toHaveLength(expected);
      if (reachesHost) expect(entries[0]!.body).toContain('Written before the crash');
      expect(entries.slice(reachesHost ? 1 : 0).map((item) => item.id)).toEqual(
        longJournal.map((item) => item.id),
      );
      expect(
        await page.evaluate((marker) => localStorage.getItem(marker), shadowMarker(entriesKey)),
      ).toBeNull();
    },
    240_000,
  );
});

describe('a vault file that cannot be decrypted', () => {
  it('shows the notice without samples, keeps what is written meanwhile, and "Try again" shows the real journal once the file is back', async () => {
    world = await openWorld();
    await writeValue(world, 'norv.aiPrefs', { setupCompleted: true });
    await writeValue(world, entriesKey, [entry('e-harbour', 'Harbour walk', '<p>Grey sea.</p>')]);
    const entriesFile = await vaultFile(world, entriesKey);
    const original = await readFile(entriesFile);
    // Another key's file in its place: it opens under no key but its own.
    await writeFile(entriesFile, await readFile(await vaultFile(world, 'norv.aiPrefs')));
    const vaultBefore = await readTree(world.data.dir);

    const { page } = world;
    await openApp(page, world.host);
    const notice = page.getByRole('alert');
    await expect
      .poll(() => notice.textContent())
      .toContain('Your journal vault could not be opened.');
    expect(await notice.textContent()).toContain('Quenby could not unlock a local vault value.');

    await goInApp(page, '/journal');
    await page.getByRole('radio', { name: 'List' }).click();
    expect(await notice.isVisible()).toBe(true);
    expect(await page.getByText(/A quiet morning|Small notes|Harbour walk/).count()).toBe(0);
    await mkdir(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, 'fallback-notice.png') });

    // Writing goes on meanwhile, on this device only.
    await goInApp(page, '/new');
    await page.locator('.quenby-editor__text').click();
    await page.keyboard.type('Written while the vault was closed');
    await page.getByRole('button', { name: 'Save Entry', exact: true }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/journal');
    expect(await notice.isVisible()).toBe(true);
    // Nothing of this run reached the vault.
    expect(await readTree(world.data.dir)).toEqual(vaultBefore);

    await writeFile(entriesFile, original);
    await notice.getByRole('button', { name: 'Try again' }).click();
    await expect.poll(() => notice.count()).toBe(0);
    expect(await page.evaluate(() => window.quenbyDesktop?.storageStatus)).toEqual({
      mode: 'native',
    });
    await page.getByRole('radio', { name: 'List' }).click();
    await expect.poll(() => page.getByText('Harbour walk').count()).toBe(1);
    expect(await page.getByText(/A quiet morning|Small notes/).count()).toBe(0);

    // What was written meanwhile is offered, and joins the journal when the user adds it.
    const offer = page.getByRole('region', { name: 'You wrote while your vault was closed.' });
    expect(await offer.textContent()).toContain('One change from that time');
    expect(await page.getByText('Written while the vault was closed').count()).toBe(0);
    await page.screenshot({ path: path.join(shots, 'kept-run-offer.png') });
    await offer.getByRole('button', { name: 'Add to my journal' }).click();
    await expect.poll(() => offer.count()).toBe(0);
    await page.getByRole('radio', { name: 'List' }).click();
    await expect.poll(() => page.getByText('Written while the vault was closed').count()).toBe(1);
    expect(await page.getByText('Harbour walk').count()).toBe(1);
    await expect
      .poll(async () => (await vaultValue<StoredEntry[]>(world!, entriesKey))?.length)
      .toBe(2);
  });
});
