import { afterEach, describe, expect, it } from 'vitest';
import { ipc, openApp, openWorld, readTree } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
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
