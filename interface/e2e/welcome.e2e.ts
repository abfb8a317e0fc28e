import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { ipc, openApp, openWorld } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/welcome');

const step = (page: Page) => page.getByRole('progressbar').getAttribute('aria-label');

async function stored(target: World, key: string): Promise<unknown> {
  const answer = await ipc(target.host, 'quenby_read_storage_values', { keys: [key] });
  const text = (answer.body as Record<string, string | undefined>)[key];
  return text === undefined ? undefined : JSON.parse(text);
}

async function shoot(page: Page, name: string) {
  // Let the step's slide-in and staggered cards settle before the picture.
  await page.waitForTimeout(900);
  await page.screenshot({ path: path.join(shots, `${name}.png`), animations: 'disabled' });
}

describe('the welcome wizard against the real host', () => {
  it.each(['light', 'dark'] as const)(
    'leads a new workspace (%s) through nine steps to home',
    async (scheme) => {
      await mkdir(shots, { recursive: true });
      world = await openWorld({ colorScheme: scheme });
      const { page } = world;
      await openApp(page, world.host);
      await page.waitForURL((url) => url.pathname === '/welcome');
      await page.getByRole('heading', { name: 'A quiet place to write.' }).waitFor();
      expect(await page.title()).toBe('Welcome — Quenby');
      expect(await page.locator('.q-sidebar, nav').count()).toBe(0);
      expect(await step(page)).toBe('Step 1 of 9');
      await shoot(page, `step-1-${scheme}`);

      await page.getByRole('button', { name: 'Continue' }).click();
      await page.getByRole('heading', { name: 'Three things it does.' }).waitFor();
      await shoot(page, `step-2-${scheme}`);

      await page.keyboard.press('Enter');
      await page.getByRole('heading', { name: 'Name your space.' }).waitFor();
      const box = page.getByRole('textbox', { name: 'Workspace name' });
      expect(await box.textContent()).toBe('Personal');
      await box.click();
      await page.keyboard.type('Ada Lovelace');
      expect(await box.textContent()).toBe('Ada Lovelace');
      await shoot(page, `step-3-${scheme}`);
      await page.keyboard.press('Enter');
      await page
        .getByRole('heading', { name: 'Most apps push AI at you. Quenby waits.' })
        .waitFor();
      // The name reaches the vault in the background; wait for the host to have it.
      await expect
        .poll(() => stored(world!, 'norv.profile.v1'), { timeout: 15_000 })
        .toMatchObject({ name: 'Ada Lovelace' });

      await page.getByRole('button', { name: 'AI: On' }).click();
      await page.getByText('"Tamsel is listening — but only when you tap him."').waitFor();
      await shoot(page, `step-4-${scheme}`);

      await page.keyboard.press('ArrowRight');
      await page.getByRole('heading', { name: 'Four ways AI can be used.' }).waitFor();
      await page.getByRole('button', { name: /^Local only/ }).click();
      await page.getByText('Private, slower, fully yours.', { exact: true }).first().waitFor();
      await shoot(page, `step-5-${scheme}`);

      await page.keyboard.press('ArrowRight');
      const tamsel = page.getByRole('img', { name: 'Tamsel, a small pebble with googly eyes' });
      await tamsel.waitFor();
      expect(await tamsel.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBeGreaterThan(0);
      await shoot(page, `step-6-${scheme}`);

      await page.keyboard.press('ArrowRight');
      await page.getByRole('heading', { name: "You don't have to connect AI here." }).waitFor();
      await shoot(page, `step-7-${scheme}`);

      // No cloud key in this keyring: nudges can be switched on, but only locally.
      await page.keyboard.press('ArrowRight');
      await page.getByRole('heading', { name: 'Everything here is off.' }).waitFor();
      await page.getByRole('switch').click();
      const cloud = page.getByRole('radio', { name: 'Cloud' });
      expect(await cloud.getAttribute('aria-disabled')).toBe('true');
      await cloud.click({ force: true });
      await expect
        .poll(() => stored(world!, 'norv.aiPrefs'))
        .toMatchObject({ helpers: { nudges: { enabled: true, provider: 'local' } } });
      await shoot(page, `step-8-${scheme}`);

      await page.getByRole('button', { name: 'Continue' }).click();
      await page.getByRole('heading', { name: "You're set." }).waitFor();
      expect(await page.getByRole('listitem').allTextContents()).toEqual([
        'Reflection Nudges · Local',
      ]);
      expect(await page.getByRole('button', { name: 'Skip setup' }).count()).toBe(0);
      await shoot(page, `step-9-${scheme}`);

      await page.getByRole('button', { name: 'Open Quenby' }).click();
      await page.waitForURL((url) => url.pathname === '/');
      await expect
        .poll(() => page.locator('h1').textContent())
        .toMatch(/^Good (night|morning|afternoon|evening)\.$/);
      // The finished setup reaches the vault in the background.
      await expect
        .poll(() => stored(world!, 'norv.aiPrefs'))
        .toMatchObject({ setupCompleted: true });

      if (scheme === 'light') {
        // A restart goes straight home, without passing the wizard.
        await page.addInitScript(() => {
          const seen: string[] = [];
          const original = window.history.pushState.bind(window.history);
          window.history.pushState = (...args: Parameters<History['pushState']>) => {
            original(...args);
            seen.push(window.location.pathname);
          };
          (window as unknown as { __visits: string[] }).__visits = seen;
        });
        const host = await world.restartHost();
        await openApp(page, host);
        await expect
          .poll(() => page.locator('h1').textContent())
          .toMatch(/^Good (night|morning|afternoon|evening)\.$/);
        const visits = await page.evaluate(
          () => (window as unknown as { __visits: string[] }).__visits,
        );
        expect(visits).not.toContain('/welcome');
      }
    },
  );

  it('skips from the name step without keeping the unsaved name', async () => {
    world = await openWorld();
    const { page } = world;
    await openApp(page, world.host);
    await page.getByRole('heading', { name: 'A quiet place to write.' }).waitFor();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.getByRole('textbox', { name: 'Workspace name' }).click();
    await page.keyboard.type('Studio');
    await page.getByRole('button', { name: 'Skip setup' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    await page.locator('h1', { hasText: /^Good / }).waitFor();
    expect(await stored(world, 'norv.profile.v1')).toBeUndefined();
    expect(await page.getByRole('progressbar').count()).toBe(0);
  });
});
