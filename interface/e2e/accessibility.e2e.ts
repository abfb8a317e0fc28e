// Every screen and dialog, light and dark, and again in a small window (470 by 340, the smallest
// window at twice the zoom), through axe-core: any serious or critical finding fails the run.
import { writeFile, mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { AxeBuilder } from '@axe-core/playwright';
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld } from './harness';
import { pastePng, shownPictureWidth } from './paste-picture';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const results = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results');

interface Finding {
  screen: string;
  rule: string;
  impact: string;
  help: string;
  targets: string[];
}

async function scan(page: Page, screen: string, into: Finding[]) {
  // Let entrance animations end, so colours are measured as they finally show.
  await page.waitForTimeout(450);
  const { violations } = await new AxeBuilder({ page }).analyze();
  for (const violation of violations) {
    process.stdout.write(
      `axe: ${screen}: ${violation.impact ?? ''} ${violation.id} ${violation.nodes
        .slice(0, 3)
        .map((node) => node.target.join(' '))
        .join(', ')}\n`,
    );
    if (violation.impact !== 'serious' && violation.impact !== 'critical') continue;
    into.push({
      screen,
      rule: violation.id,
      impact: violation.impact,
      help: violation.help,
      targets: violation.nodes.slice(0, 6).map((node) => node.target.join(' ')),
    });
  }
}

const progress = (page: Page) => page.getByRole('progressbar').getAttribute('aria-label');

async function wizard(page: Page, scheme: string, into: Finding[]) {
  await page.waitForURL((url) => url.pathname === '/welcome');
  await page.getByRole('heading', { name: 'A quiet place to write.' }).waitFor();
  for (let step = 1; step <= 9; step += 1) {
    await expect.poll(() => progress(page)).toBe(`Step ${step} of 9`);
    const name = `welcome step ${step} (${scheme})`;
    if (step === 3) {
      await page.getByRole('textbox', { name: 'Workspace name' }).click();
      await page.keyboard.type('Ada');
    }
    await scan(page, name, into);
    if (step === 5) {
      await page.getByRole('button', { name: 'More about these terms' }).click();
      await page.getByRole('dialog').waitFor();
      await scan(page, `${name}, glossary open`, into);
      await page.keyboard.press('Escape');
    }
    if (step === 8) {
      await page.getByRole('switch').click();
      await scan(page, `${name}, nudges on`, into);
    }
    if (step < 9) await page.getByRole('button', { name: 'Continue' }).click();
  }
  await page.getByRole('button', { name: 'Open Quenby' }).click();
  await page.waitForURL((url) => url.pathname === '/');
}

async function settings(page: Page, scheme: string, into: Finding[]) {
  await goInApp(page, '/settings');
  await page.getByRole('heading', { level: 1 }).waitFor();
  const tabs = page.getByRole('tab');
  const count = await tabs.count();
  if (count === 0) {
    await scan(page, `settings (${scheme})`, into);
    return;
  }
  for (let index = 0; index < count; index += 1) {
    const tab = tabs.nth(index);
    const label = (await tab.textContent())?.trim() ?? String(index);
    await tab.click();
    await scan(page, `settings: ${label} (${scheme})`, into);
  }

  // The sheets and dialogs the tabs open.
  const sheet = async (tab: string, opener: () => Locator, name: string) => {
    await page.getByRole('tab', { name: tab }).click();
    await opener().click();
    await page.locator('[role="dialog"], [role="alertdialog"]').first().waitFor();
    await scan(page, `settings: ${name} (${scheme})`, into);
    await page.keyboard.press('Escape');
    await page
      .locator('[role="dialog"], [role="alertdialog"]')
      .first()
      .waitFor({ state: 'detached' });
  };
  await sheet(
    'Data',
    () => page.locator('article', { hasText: 'Backup and restore' }).getByRole('button'),
    'backup dialog',
  );
  await sheet(
    'Data',
    () => page.getByRole('button', { name: 'Delete data' }),
    'confirmation sheet',
  );
  await sheet(
    'Providers',
    () => page.getByRole('button', { name: 'Setup help' }).first(),
    'setup help',
  );
  await page.getByRole('tab', { name: 'Providers' }).click();
  await page.getByRole('button', { name: 'Add Ollama' }).click();
  await scan(page, `settings: Providers, local form (${scheme})`, into);
  await page.getByRole('tab', { name: 'Request History' }).click();
  await page.getByRole('button', { name: 'See sample entries' }).click();
  await sheet(
    'Request History',
    () => page.getByRole('button', { name: /^View / }).first(),
    'request sheet',
  );
  await sheet(
    'Request History',
    () => page.getByRole('button', { name: 'Clear all', exact: true }),
    'clear history question',
  );

  // The leave dialog, held up by a change not yet applied.
  await page.getByRole('tab', { name: 'AI Helpers' }).click();
  await page.getByRole('switch').first().click();
  await page.getByRole('link', { name: 'Journal', exact: true }).click();
  await page.getByRole('alertdialog').waitFor();
  await scan(page, `settings: leave dialog (${scheme})`, into);
  await page.getByRole('button', { name: 'Discard & leave' }).click();
  await page.waitForURL((url) => url.pathname === '/journal');
}

describe('accessibility of every screen', () => {
  it.each(['light', 'dark'] as const)(
    'finds nothing serious in %s',
    async (scheme) => {
      const findings: Finding[] = [];
      world = await openWorld({ colorScheme: scheme });
      const { page } = world;
      await openApp(page, world.host);

      await wizard(page, scheme, findings);
      await page.locator('h1', { hasText: /^Good / }).waitFor();
      await scan(page, `home (${scheme})`, findings);

      await goInApp(page, '/new');
      await page.getByRole('textbox', { name: 'Entry title' }).waitFor();
      await scan(page, `new entry (${scheme})`, findings);
      await page.getByRole('textbox', { name: 'Entry title' }).click();
      await page.keyboard.type('Harbour walk');
      await page.locator('.quenby-editor__text').click();
      await page.keyboard.type('The sea was bright and calm.');
      // A photo too: the entry screen then shows a stored picture.
      await pastePng(page, 1600, 1200);
      await expect.poll(() => shownPictureWidth(page), { timeout: 15_000 }).toBe(1600);
      await scan(page, `new entry with a picture (${scheme})`, findings);
      await page.getByRole('button', { name: 'Save Entry', exact: true }).click();
      await page.waitForURL((url) => url.pathname === '/journal');
      await page.getByText('Harbour walk').first().waitFor();
      await scan(page, `journal (${scheme})`, findings);

      const answer = await ipc(world.host, 'quenby_read_storage_values', {
        keys: ['norv.entries.v1'],
      });
      const entries = JSON.parse(
        (answer.body as Record<string, string>)['norv.entries.v1'] ?? '[]',
      ) as Array<{ id: string; title: string }>;
      const entry = entries.find((item) => item.title === 'Harbour walk');
      expect(entry).toBeDefined();
      await goInApp(page, `/entry/${entry!.id}`);
      await page.getByRole('textbox', { name: 'Entry title' }).waitFor();
      await expect.poll(() => shownPictureWidth(page), { timeout: 15_000 }).toBe(1600);
      await scan(page, `entry with a picture (${scheme})`, findings);

      await goInApp(page, '/chat');
      await page.getByRole('heading', { level: 1 }).first().waitFor();
      await scan(page, `chat (${scheme})`, findings);

      await settings(page, scheme, findings);

      // The same screens in the smallest window at twice the zoom: nothing scrolls sideways.
      await page.setViewportSize({ width: 470, height: 340 });
      for (const [route, name] of [
        ['/', 'home'],
        ['/new', 'new entry'],
        ['/journal', 'journal'],
        [`/entry/${entry!.id}`, 'entry'],
        ['/chat', 'chat'],
        ['/settings', 'settings'],
      ] as const) {
        await goInApp(page, route);
        await page.getByRole('heading', { level: 1 }).first().waitFor({ state: 'attached' });
        await scan(page, `${name} at 470×340 (${scheme})`, findings);
        // What sticks out past the right edge of the page or the screen's column, if anything.
        const sideways = await page.evaluate(() =>
          [document.scrollingElement, document.querySelector('main')].flatMap((box) => {
            if (!box || box.scrollWidth <= box.clientWidth) return [];
            const edge = box.getBoundingClientRect().left + box.clientWidth;
            const past = [...box.querySelectorAll('*')].find(
              (element) => element.getBoundingClientRect().right > edge + 0.5,
            );
            return [
              `${box.scrollWidth - box.clientWidth} px, ${past?.outerHTML.slice(0, 160) ?? ''}`,
            ];
          }),
        );
        expect(sideways, `${name} scrolls sideways`).toEqual([]);
      }

      await mkdir(results, { recursive: true });
      await writeFile(
        path.join(results, `accessibility-${scheme}.json`),
        `${JSON.stringify(findings, null, 2)}\n`,
      );
      expect(findings).toEqual([]);
    },
    300_000,
  );
});
