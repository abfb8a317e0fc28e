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

/** A short description of the focused element: its role or tag, and its name. */
const focused = (page: Page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return 'body';
    const name = active.getAttribute('aria-label') ?? active.textContent?.trim() ?? '';
    return `${active.getAttribute('role') ?? active.tagName.toLowerCase()}:${name}`;
  });

const step = (page: Page) => page.getByRole('progressbar').getAttribute('aria-label');

const isFocused = (target: Locator) =>
  target.evaluate((element) => element === document.activeElement);

/**
 * Presses Tab (Shift+Tab with `back`) until `target` has the focus, as a keyboard user reaches a
 * control; fails when it is not reached within `limit` presses.
 */
async function tabTo(page: Page, target: Locator, { back = false, limit = 80 } = {}) {
  await target.waitFor();
  for (let press = 0; press < limit; press += 1) {
    if (await isFocused(target)) return;
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
  }
  if (!(await isFocused(target)))
    throw new Error(
      `${await target.evaluate((element) => element.outerHTML.slice(0, 120))} was not reached with Tab`,
    );
}

/**
 * Reaches `opener` with Tab, opens its dialog with Enter, closes it with `close`, then checks
 * that the focus is back on the opener.
 */
async function openAndClose(
  page: Page,
  opener: Locator,
  close: (dialog: Locator) => Promise<void>,
): Promise<void> {
  await tabTo(page, opener);
  await page.keyboard.press('Enter');
  const dialog = page.locator('[role="dialog"], [role="alertdialog"]').last();
  await dialog.waitFor();
  await close(dialog);
  await dialog.waitFor({ state: 'detached' });
  await expect.poll(() => isFocused(opener), { timeout: 3_000 }).toBe(true);
}

const escape = (page: Page) => () => page.keyboard.press('Escape');
/** Tabs to the dialog's button `name` and presses it with Enter. */
const press = (page: Page, name: string) => async (dialog: Locator) => {
  await tabTo(page, dialog.getByRole('button', { name, exact: true }), { limit: 20 });
  await page.keyboard.press('Enter');
};

/** Chooses a settings tab with the arrow keys from the tab that has the focus. */
async function chooseTab(page: Page, name: string) {
  const target = page.getByRole('tab', { name, exact: true });
  await tabTo(page, page.getByRole('tab', { selected: true }));
  for (let press = 0; press < 6 && !(await isFocused(target)); press += 1)
    await page.keyboard.press('ArrowRight');
  await expect.poll(() => target.getAttribute('aria-selected')).toBe('true');
  await page.getByRole('tabpanel', { name }).waitFor();
}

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
    await tabTo(page, nameBox);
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
    await tabTo(page, page.getByRole('switch'));
    await page.keyboard.press('Space');
    await tabTo(page, page.getByRole('radio', { name: 'Only when I ask' }));
    await page.keyboard.press('ArrowRight');
    await expect
      .poll(() => page.getByRole('radio', { name: 'Automatically' }).getAttribute('aria-checked'))
      .toBe('true');
    expect(await step(page)).toBe('Step 8 of 9');
    await tabTo(page, page.getByRole('button', { name: 'Continue' }));
    await page.keyboard.press('Enter');
    await expect.poll(() => step(page)).toBe('Step 9 of 9');
    await tabTo(page, page.getByRole('button', { name: 'Open Quenby' }));
    await page.keyboard.press('Enter');
    await page.waitForURL((url) => url.pathname === '/');

    // An entry: the sidebar's New entry, type, Escape out of the text onto "Save Entry", Enter.
    await tabTo(page, page.getByRole('link', { name: 'New entry', exact: true }));
    await page.keyboard.press('Enter');
    await page.waitForURL((url) => url.pathname === '/new');
    const text = page.locator('.quenby-editor__text');
    await text.waitFor();
    await tabTo(page, text);
    await page.keyboard.type('Written without a mouse.');
    await page.keyboard.press('Escape');
    await expect.poll(() => isFocused(page.getByRole('button', { name: 'Save Entry' }))).toBe(true);
    await page.keyboard.press('Enter');
    await page.waitForURL((url) => url.pathname === '/journal');
    // After the route changes the focus starts at the new screen's heading.
    await expect.poll(() => page.evaluate(() => document.activeElement?.tagName)).toBe('H1');
    await page.getByText('Written without a mouse.').first().waitFor();
    // The calendar is one Tab stop.
    expect(
      await page.getByRole('group', { name: 'Days' }).locator('button[tabindex="0"]').count(),
    ).toBe(1);

    // Every dialog of the settings page gives the focus back to what opened it.
    await tabTo(page, page.getByRole('link', { name: 'Settings', exact: true }), { back: true });
    await page.keyboard.press('Enter');
    await page.waitForURL((url) => url.pathname === '/settings');

    await chooseTab(page, 'Providers');
    const help = page.getByRole('button', { name: 'Setup help' });
    await openAndClose(page, help.first(), escape(page));
    await openAndClose(page, help.last(), press(page, 'Got it'));
    await openAndClose(page, help.first(), press(page, 'Close setup help'));

    // A form that opens in place hands the focus back to its opener on Cancel.
    const addLocal = page.getByRole('button', { name: 'Add Ollama' });
    await tabTo(page, addLocal);
    await page.keyboard.press('Enter');
    await press(page, 'Cancel')(page.locator('main'));
    await expect.poll(() => isFocused(addLocal), { timeout: 3_000 }).toBe(true);

    await chooseTab(page, 'Data');
    const backupOpen = page
      .locator('article', { hasText: 'Backup and restore' })
      .getByRole('button')
      .first();
    await openAndClose(page, backupOpen, escape(page));
    await openAndClose(page, backupOpen, press(page, 'Done'));
    // A protected backup asks for its passphrase in a sheet of its own; cancelling it comes back
    // to the card that began it.
    await openAndClose(page, backupOpen, async (dialog) => {
      await tabTo(page, dialog.getByRole('switch'), { limit: 20 });
      await page.keyboard.press('Space');
      await press(page, 'Create backup')(dialog);
      const passphrase = page.getByRole('dialog').filter({ hasText: 'passphrase' }).last();
      await passphrase.getByRole('button', { name: 'Cancel' }).waitFor();
      await press(page, 'Cancel')(passphrase);
    });
    for (const name of [
      'Clear AI history',
      'Clear drafts',
      'Forget keys',
      'Remove providers',
      'Delete data',
    ]) {
      await openAndClose(
        page,
        page.getByRole('button', { name, exact: true }),
        press(page, 'Cancel'),
      );
    }

    await chooseTab(page, 'Request History');
    await tabTo(page, page.getByRole('button', { name: 'See sample entries' }));
    await page.keyboard.press('Enter');
    await openAndClose(page, page.getByRole('button', { name: /^View / }).first(), escape(page));
    await openAndClose(
      page,
      page.getByRole('button', { name: 'Clear all', exact: true }),
      press(page, 'Cancel'),
    );

    // The leave dialog, held up by a change not yet applied, hands the focus back on "Stay".
    await chooseTab(page, 'AI Helpers');
    await tabTo(page, page.getByRole('switch').first());
    await page.keyboard.press('Space');
    await openAndClose(
      page,
      page.getByRole('link', { name: 'Journal', exact: true }),
      press(page, 'Stay'),
    );
    expect(new URL(page.url()).pathname).toBe('/settings');
  }, 240_000);

  it('asks before an entry with unsaved changes is left, and saves or discards as answered', async () => {
    world = await openWorld();
    const { page } = world;
    await openApp(page, world.host);
    await page.waitForURL((url) => url.pathname === '/welcome');
    await page.getByRole('button', { name: 'Skip setup' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    // The first start's entries reach the vault in the background.
    await expect.poll(async () => (await storedEntries(world!)).length).toBeGreaterThan(0);
    const entry = (await storedEntries(world))[0]!;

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
    // The focus comes back once the question has closed, a moment after it leaves the page.
    await expect.poll(() => focused(page)).toBe('button:Journal');

    // Discard leaves and stores nothing.
    await back.click();
    await question.getByRole('button', { name: 'Discard & leave' }).click();
    await page.waitForURL((url) => url.pathname === '/journal');
    // The address changes before the journal is drawn: only once the entry screen is gone is
    // its edit gone too, and opening the entry again starts from the stored one.
    await title.waitFor({ state: 'detached' });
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
    await title.waitFor({ state: 'detached' });
    await expect
      .poll(async () => (await storedEntries(world!)).find((item) => item.id === entry.id)?.title)
      .toBe(`${entry.title} two`);

    // With nothing changed, nothing is asked; closing the window with a change asks the
    // platform's own leave confirmation.
    await openEntry();
    await back.click();
    await page.waitForURL((url) => url.pathname === '/journal');
    await title.waitFor({ state: 'detached' });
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
