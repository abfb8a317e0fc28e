// The keyboard path through the real host in Chromium: the welcome wizard by keys alone, an
// entry written and saved, every dialog of the settings page opened and closed with the focus
// back on the control that opened it, and the question an entry with unsaved changes asks
// before it is left.
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const step = (page: Page) => page.getByRole('progressbar').getAttribute('aria-label');

/** A short description of the focused element: its role or tag, and its name. */
const focused = (page: Page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return 'body';
    const name = active.getAttribute('aria-label') ?? active.textContent?.trim() ?? '';
    return `${active.getAttribute('role') ?? active.tagName.toLowerCase()}:${name}`;
  });

const describeLocator = (target: Locator) =>
  target.evaluate((element) => {
    const name = element.getAttribute('aria-label') ?? element.textContent?.trim() ?? '';
    return `${element.getAttribute('role') ?? element.tagName.toLowerCase()}:${name}`;
  });

/** Focuses `opener` from the keyboard, opens its dialog with Enter, closes it with `close`. */
async function openAndClose(
  page: Page,
  opener: Locator,
  close: (dialog: Locator) => Promise<void>,
): Promise<void> {
  await opener.focus();
  const expected = await describeLocator(opener);
  await page.keyboard.press('Enter');
  const dialog = page.locator('[role="dialog"], [role="alertdialog"]').last();
  await dialog.waitFor();
  await close(dialog);
  await dialog.waitFor({ state: 'detached' });
  await expect.poll(() => focused(page), { timeout: 3_000 }).toBe(expected);
}

const escape = (page: Page) => () => page.keyboard.press('Escape');
const press = (name: string) => (dialog: Locator) =>
  dialog.getByRole('button', { name, exact: true }).click();

async function storedEntries(target: World) {
  const answer = await ipc(target.host, 'quenby_read_storage_values', {
    keys: ['norv.entries.v1'],
  });
  return JSON.parse(
    (answer.body as Record<string, string | undefined>)['norv.entries.v1'] ?? '[]',
  ) as Array<{ id: string; title: string }>;
}

describe('the keyboard path', () => {
  it('walks the wizard, saves an entry and closes every settings dialog back onto its opener', async () => {
    world = await openWorld();
    const { page } = world;
    await openApp(page, world.host);
    await page.waitForURL((url) => url.pathname === '/welcome');
    await page.getByRole('heading', { name: 'A quiet place to write.' }).waitFor();

    // The wizard: arrows move between steps, but in the name box they move the caret.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await expect.poll(() => step(page)).toBe('Step 3 of 9');
    const nameBox = page.getByRole('textbox', { name: 'Workspace name' });
    await nameBox.focus();
    await page.keyboard.type('Ad');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('n');
    await page.keyboard.press('End');
    await page.keyboard.type('a');
    expect(await nameBox.textContent()).toBe('Anda');
    expect(await step(page)).toBe('Step 3 of 9');
    await page.keyboard.press('Enter');
    await expect.poll(() => step(page)).toBe('Step 4 of 9');
    for (let at = 4; at < 8; at += 1) await page.keyboard.press('ArrowRight');
    await expect.poll(() => step(page)).toBe('Step 8 of 9');
    const nudges = page.getByRole('switch');
    await nudges.focus();
    await page.keyboard.press('Space');
    const manual = page.getByRole('radio', { name: 'Only when I ask' });
    await manual.focus();
    await page.keyboard.press('ArrowRight');
    await expect
      .poll(() => page.getByRole('radio', { name: 'Automatically' }).getAttribute('aria-checked'))
      .toBe('true');
    expect(await step(page)).toBe('Step 8 of 9');
    await page.getByRole('button', { name: 'Continue' }).focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => step(page)).toBe('Step 9 of 9');
    await page.getByRole('button', { name: 'Open Quenby' }).focus();
    await page.keyboard.press('Enter');
    await page.waitForURL((url) => url.pathname === '/');

    // An entry: type, Escape out of the text onto "Save Entry", Enter saves.
    await goInApp(page, '/new');
    const text = page.locator('.quenby-editor__text');
    await text.waitFor();
    await text.focus();
    await page.keyboard.type('Written without a mouse.');
    await page.keyboard.press('Escape');
    expect(await focused(page)).toBe('button:Save Entry');
    await page.keyboard.press('Enter');
    await page.waitForURL((url) => url.pathname === '/journal');
    // After the route changes the focus starts at the new screen's heading.
    await expect.poll(() => focused(page)).toMatch(/^h1:/);
    // The calendar is one Tab stop.
    const stops = await page
      .getByRole('group', { name: 'Days' })
      .locator('button[tabindex="0"]')
      .count();
    expect(stops).toBe(1);

    // Every dialog of the settings page gives the focus back to what opened it.
    await goInApp(page, '/settings');
    const tab = async (name: string) => {
      await page.getByRole('tab', { name, exact: true }).click();
      await page.getByRole('tabpanel', { name }).waitFor();
    };
    await tab('Providers');
    const help = page.getByRole('button', { name: 'Setup help' });
    await openAndClose(page, help.first(), escape(page));
    await openAndClose(page, help.last(), press('Got it'));
    await openAndClose(page, help.first(), press('Close setup help'));

    await tab('Data');
    const backupOpen = page
      .locator('article', { hasText: 'Backup and restore' })
      .getByRole('button');
    await openAndClose(page, backupOpen, escape(page));
    await openAndClose(page, backupOpen, press('Done'));
    for (const name of [
      'Clear AI history',
      'Clear drafts',
      'Forget keys',
      'Remove providers',
      'Delete data',
    ]) {
      await openAndClose(page, page.getByRole('button', { name, exact: true }), press('Cancel'));
    }

    await tab('Request History');
    await page.getByRole('button', { name: 'See sample entries' }).click();
    await openAndClose(page, page.getByRole('button', { name: /^View / }).first(), escape(page));
    await openAndClose(
      page,
      page.getByRole('button', { name: 'Clear all', exact: true }),
      press('Cancel'),
    );

    // The leave dialog, held up by a change not yet applied, hands the focus back on "Stay".
    await tab('AI Helpers');
    await page.getByRole('switch').first().click();
    const journalLink = page.getByRole('link', { name: 'Journal', exact: true });
    await openAndClose(page, journalLink, press('Stay'));
    expect(new URL(page.url()).pathname).toBe('/settings');
  }, 240_000);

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
