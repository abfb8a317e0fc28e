import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld, readTree } from './harness';
import { startPrivateKeyring, type PrivateKeyring } from './private-keyring';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;
let keyring: PrivateKeyring | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  await keyring?.stop();
  keyring = undefined;
});

const profileKey = 'norv.profile.v1';
const marker = `quenby.nativeWriteShadow:${profileKey}`;

describe('the bridge against the real host', () => {
  it('opens on an empty vault in native mode and moves nothing from local storage', async () => {
    world = await openWorld();
    const { page, host } = world;
    const before = await ipc(host, 'quenby_read_storage_values', {
      keys: [profileKey, 'norv.theme'],
    });
    expect(before).toEqual({ status: 200, body: {} });

    const writes: string[] = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/ipc/quenby_write_storage_value')) {
        writes.push((JSON.parse(request.postData() ?? '{}') as { key: string }).key);
      }
    });
    await openApp(page, host);
    expect(await page.evaluate(() => window.quenbyDesktop?.storageStatus)).toEqual({
      mode: 'native',
    });
    expect(await page.evaluate(() => window.norvDesktop === window.quenbyDesktop)).toBe(true);
    // A new workspace goes to the welcome screen.
    await page.waitForURL((url) => url.pathname === '/welcome');
    // Only the journal store's first save of its two lists; no migration, no theme.
    expect(new Set(writes)).toEqual(new Set(['norv.journals.v1', 'norv.entries.v1']));
  });

  it('keeps a written value across a restart, encrypted on disk', async () => {
    world = await openWorld();
    const { page } = world;
    await openApp(page, world.host);
    const secretText = JSON.stringify({ name: 'Plaintext canary 7391' });
    await page.evaluate(
      ([key, text]) => window.quenbyDesktop!.storage.writeValue(key!, text!),
      [profileKey, secretText],
    );
    // The shadow goes once the host has confirmed the write.
    await page.waitForFunction((key) => localStorage.getItem(key) === null, marker);

    const host = await world.restartHost();
    await openApp(page, host);
    expect(
      await page.evaluate((key) => window.quenbyDesktop!.storage.readValue(key), profileKey),
    ).toBe(secretText);
    const files = await readTree(world.data.dir);
    expect(files.length).toBeGreaterThan(0);
    for (const { file, content } of files) {
      expect(content.includes('canary'), file).toBe(false);
    }
  });

  it('brings back a write the host never confirmed after it was killed', async () => {
    world = await openWorld();
    const { page } = world;
    await openApp(page, world.host);
    // Hold the write so the host is killed before it can store it.
    let held = 0;
    await page.route('**/ipc/quenby_write_storage_value', () => {
      held += 1;
    });
    await page.evaluate(
      (key) => window.quenbyDesktop!.storage.writeValue(key, '{"name":"after the crash"}'),
      profileKey,
    );
    await expect.poll(() => held).toBe(1);
    expect(await page.evaluate((key) => localStorage.getItem(key), marker)).toBe('1');

    const host = await world.restartHost('SIGKILL');
    await page.unroute('**/ipc/quenby_write_storage_value');
    await openApp(page, host);
    expect(
      await page.evaluate((key) => window.quenbyDesktop!.storage.readValue(key), profileKey),
    ).toBe('{"name":"after the crash"}');
    // The start-up migration wrote the shadow into the vault and then dropped it.
    await page.waitForFunction((key) => localStorage.getItem(key) === null, marker);
    const stored = await ipc(host, 'quenby_read_storage_values', { keys: [profileKey] });
    expect(stored.body).toEqual({ [profileKey]: '{"name":"after the crash"}' });
  });

  // The first start writes the journals and the sample entries at the same moment, before any
  // vault key exists: both writes must end up under one key, readable after a restart.
  it("keeps the first start's journals and samples from a new keyring across a restart", async () => {
    const seedDays = [2, 5, 6, 9, 13, 14, 18].filter((day) => day <= new Date().getDate());
    const seedIds = seedDays.map((day, index) => `seed-${day}-${index}`);
    for (let round = 0; round < 3; round += 1) {
      keyring = await startPrivateKeyring();
      world = await openWorld({ env: keyring.env });
      const { page } = world;
      const warnings = collectWarnings(page);
      await openApp(page, world.host);
      // Both lists are stored once their shadows are gone.
      await page.waitForFunction(
        (keys) =>
          keys.every((key) => localStorage.getItem(`quenby.nativeWriteShadow:${key}`) === null),
        ['norv.journals.v1', 'norv.entries.v1'],
      );

      const host = await world.restartHost();
      await openApp(page, host);
      expect(await page.evaluate(() => window.quenbyDesktop?.storageStatus)).toEqual({
        mode: 'native',
      });
      const stored = await ipc(host, 'quenby_read_storage_values', {
        keys: ['norv.journals.v1', 'norv.entries.v1'],
      });
      expect(stored.status, JSON.stringify(stored.body)).toBe(200);
      const values = stored.body as Record<string, string>;
      const entries = JSON.parse(values['norv.entries.v1']!) as Array<{ id: string }>;
      expect(entries.map((entry) => entry.id)).toEqual(seedIds);
      expect(JSON.parse(values['norv.journals.v1']!)).toHaveLength(2);
      if (round === 0 && seedIds.length > 0) {
        await goInApp(page, '/journal');
        await page.getByRole('radio', { name: 'List' }).click();
        await expect.poll(() => page.getByText('A quiet morning').count()).toBeGreaterThan(0);
      }
      expect(await page.getByRole('alert').count()).toBe(0);
      expect(warnings.filter((text) => text.includes('vault'))).toEqual([]);

      await world.close();
      world = undefined;
      await keyring.stop();
      keyring = undefined;
    }
  });

  it('refuses commands with a wrong token, a foreign Origin or a wrong Host', async () => {
    world = await openWorld();
    const { host } = world;
    const args = { keys: ['norv.theme'] };
    expect(
      (await ipc(host, 'quenby_read_storage_values', args, { origin: host.origin })).status,
    ).toBe(200);
    for (const forged of [
      { token: 'not-the-token' },
      { token: '' },
      { origin: 'http://evil.example' },
      { origin: `http://localhost:${host.port}` },
      { host: `localhost:${host.port}` },
      { host: `127.0.0.1:${host.port + 1}` },
    ]) {
      expect(
        (await ipc(host, 'quenby_read_storage_values', args, forged)).status,
        JSON.stringify(forged),
      ).toBe(403);
    }
  });
});

/** Every console warning and error the page logs from now on. */
function collectWarnings(page: Page): string[] {
  const seen: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'warning' || message.type() === 'error') seen.push(message.text());
  });
  return seen;
}
