import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');

async function completeSetup(target: World) {
  const answer = await ipc(target.host, 'quenby_write_storage_value', {
    key: 'norv.aiPrefs',
    value: JSON.stringify({ setupCompleted: true }),
  });
  expect(answer.status).toBe(200);
}

/** Records every path the app visits, and whether the root was dark at the first frame. */
const recordVisits = () => {
  const seen: string[] = [];
  const note = () => seen.push(window.location.pathname);
  for (const name of ['pushState', 'replaceState'] as const) {
    const original = window.history[name].bind(window.history);
    window.history[name] = (...args: Parameters<History['pushState']>) => {
      original(...args);
      note();
    };
  }
  (window as unknown as { __visits: string[] }).__visits = seen;
  requestAnimationFrame(() => {
    (window as unknown as { __firstFrameDark: boolean }).__firstFrameDark =
      document.documentElement.classList.contains('dark');
  });
};

describe('the shell against the real host', () => {
  it('opens home with its greeting, without a wizard flash, once setup is complete', async () => {
    world = await openWorld();
    await completeSetup(world);
    await world.page.addInitScript(recordVisits);
    await openApp(world.page, world.host);
    await expect
      .poll(() => world!.page.locator('h1').textContent())
      .toMatch(/^Good (night|morning|afternoon|evening)\.$/);
    expect(await world.page.title()).toBe('Quenby — a quiet place to journal');
    const visits = await world.page.evaluate(
      () => (window as unknown as { __visits: string[] }).__visits,
    );
    expect(visits).not.toContain('/welcome');
    expect(new URL(world.page.url()).pathname).toBe('/');
  });

  it('keeps a dark theme through two restarts with no light first frame', async () => {
    world = await openWorld({ colorScheme: 'light' });
    await completeSetup(world);
    await world.page.addInitScript(recordVisits);
    await openApp(world.page, world.host);
    await world.page.getByRole('button', { name: 'Switch to dark mode' }).click();
    await expect
      .poll(() => world!.page.evaluate(() => document.documentElement.className))
      .toContain('dark');

    for (let restart = 0; restart < 2; restart += 1) {
      const host = await world.restartHost();
      await openApp(world.page, host);
      const firstFrameDark = await world.page.evaluate(
        () => (window as unknown as { __firstFrameDark?: boolean }).__firstFrameDark,
      );
      expect(firstFrameDark).toBe(true);
      expect(
        await world.page.evaluate(() => getComputedStyle(document.documentElement).colorScheme),
      ).toBe('dark');
      await expect(
        world.page.getByRole('button', { name: 'Switch to light mode' }).count(),
      ).resolves.toBe(1);
    }
    // The choice also reached the vault.
    const stored = await ipc(world.host, 'quenby_read_storage_values', { keys: ['norv.theme'] });
    expect(stored.body).toEqual({ 'norv.theme': 'dark' });
  });

  it.each([
    ['/vault', '/settings'],
    ['/reflect', '/chat'],
  ])('forwards %s to %s and Back returns to the page before', async (from, to) => {
    world = await openWorld();
    await completeSetup(world);
    await openApp(world.page, world.host);
    await world.page.getByRole('link', { name: 'Journal', exact: true }).click();
    await world.page.waitForURL((url) => url.pathname === '/journal');
    await goInApp(world.page, from);
    await world.page.waitForURL((url) => url.pathname === to);
    await world.page.goBack();
    await world.page.waitForURL((url) => url.pathname === '/journal');
  });

  it('looks right: home, not-found and the sidebar in light and dark', async () => {
    await mkdir(shots, { recursive: true });
    for (const scheme of ['light', 'dark'] as const) {
      world = await openWorld({ colorScheme: scheme });
      await completeSetup(world);
      const { page } = world;
      await openApp(page, world.host);
      await page.locator('h1').waitFor();
      // The bundled faces load from the app itself (the page's policy allows nothing else).
      const loadedFaces = await page.evaluate(async () => {
        await document.fonts.ready;
        return [...document.fonts]
          .filter((face) => face.status === 'loaded')
          .map((face) => face.family.replace(/["']/g, ''));
      });
      expect(loadedFaces).toEqual(expect.arrayContaining(['Fraunces Variable', 'Inter']));
      await page.screenshot({
        path: path.join(shots, `home-${scheme}.png`),
        animations: 'disabled',
      });
      await page.getByRole('link', { name: 'Reflect', exact: true }).hover();
      await page.getByRole('tooltip').waitFor();
      await page.screenshot({
        path: path.join(shots, `sidebar-${scheme}.png`),
        clip: { x: 0, y: 0, width: 320, height: 860 },
        animations: 'disabled',
      });
      await goInApp(page, '/no/such/page');
      await page.getByRole('heading', { name: 'Page not found' }).waitFor();
      await page.screenshot({
        path: path.join(shots, `not-found-${scheme}.png`),
        animations: 'disabled',
      });
      await world.close();
      world = undefined;
    }
  });
});
