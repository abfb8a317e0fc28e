// The keyboard path through the real host in Chromium: the question an entry with unsaved
// changes asks before it is left, and where the focus rests after each answer.
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

/** A short description of the focused element: its role or tag, and its name. */
const focused = (page: Page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return 'body';
    const name = active.getAttribute('aria-label') ?? active.textContent?.trim() ?? '';
    return `${active.getAttribute('role') ?? active.tagName.toLowerCase()}:${name}`;
  });

async function storedEntries(target: World) {
  const answer = await ipc(target.host, 'quenby_read_storage_values', {
    keys: ['norv.entries.v1'],
  });
  return JSON.parse(
    (answer.body as Record<string, string | undefined>)['norv.entries.v1'] ?? '[]',
  ) as Array<{ id: string; title: string }>;
}

describe('the keyboard path', () => {
  it('asks before an entry with unsaved changes is left, and saves or discards as answered', async () => {
    world = await openWorld();
    const { page } = world;
    await openApp(page, world.host);
    await page.waitForURL((url) => url.pathname === '/welcome');
    await page.getByRole('button', { name: 'Skip setup' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    const entry = (await storedEntries(world))[0]!;
    expect(entry).toBeDefined();

    const title = page.getByRole('textbox', { name: 'Entry title' });
    const openEntry = async () => {
      await goInApp(page, `/entry/${entry.id}`);
      await title.waitFor();
    };
    const editTitle = async (typed: string) => {
      await title.click();
      await page.keyboard.press('End');
      await page.keyboard.type(typed);
    };
    const back = page.getByRole('button', { name: 'Journal', exact: true });
    const question = page.getByRole('alertdialog', { name: 'Save your changes?' });

    // Stay keeps the edit on screen and the focus on "Journal".
    await openEntry();
    await editTitle(' one');
    await back.click();
    await question.waitFor();
    await question.getByRole('button', { name: 'Stay' }).click();
    await question.waitFor({ state: 'detached' });
    expect(new URL(page.url()).pathname).toBe(`/entry/${entry.id}`);
    expect(await page.locator('.quenby-title-field').textContent()).toContain(`${entry.title} one`);
    expect(await focused(page)).toBe('button:Journal');

    // Discard leaves and stores nothing.
    await back.click();
    await question.getByRole('button', { name: 'Discard & leave' }).click();
    await page.waitForURL((url) => url.pathname === '/journal');
    expect((await storedEntries(world)).find((item) => item.id === entry.id)?.title).toBe(
      entry.title,
    );

    // Save writes the edit, then leaves; the sidebar's links are held back the same way.
    await openEntry();
    await editTitle(' two');
    await page.getByRole('link', { name: 'Settings', exact: true }).click();
    await question.waitFor();
    await question.getByRole('button', { name: 'Save & leave' }).click();
    await page.waitForURL((url) => url.pathname === '/settings');
    await expect
      .poll(async () => (await storedEntries(world!)).find((item) => item.id === entry.id)?.title)
      .toBe(`${entry.title} two`);

    // With nothing changed, nothing is asked; closing the window with a change asks the
    // platform's own leave confirmation.
    await openEntry();
    await back.click();
    await page.waitForURL((url) => url.pathname === '/journal');
    await openEntry();
    await editTitle(' three');
    const asked = new Promise<string>((resolve) => {
      page.once('dialog', (dialog) => {
        resolve(dialog.type());
        void dialog.dismiss();
      });
    });
    await page.close({ runBeforeUnload: true });
    expect(await asked).toBe('beforeunload');
  }, 120_000);
});
