// The shared text box in Chromium against the real host, on the entry title: composed text,
// the focus, and what assistive technology reads.
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld } from './harness';
import { accessibleFields, inputMethod } from './text-input';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const draftsKey = 'norv.entryDrafts.v1';

async function writeValue(target: World, key: string, value: unknown) {
  const answer = await ipc(target.host, 'quenby_write_storage_value', {
    key,
    value: JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

/** The drafts as the vault holds them, read straight from the host. */
async function vaultDrafts(target: World): Promise<Array<{ title: string; body: string }>> {
  const answer = await ipc(target.host, 'quenby_read_storage_values', { keys: [draftsKey] });
  const text = (answer.body as Record<string, string | undefined>)[draftsKey];
  return text === undefined ? [] : (JSON.parse(text) as Array<{ title: string; body: string }>);
}

async function open(entries?: unknown[]) {
  world = await openWorld();
  await writeValue(world, 'norv.aiPrefs', { setupCompleted: true });
  if (entries) await writeValue(world, 'norv.entries.v1', entries);
  await openApp(world.page, world.host);
  return world;
}

const title = (page: Page) => page.getByRole('textbox', { name: 'Entry title' });
const titleBox = (page: Page) => page.locator('.q-quiet-field.quenby-title-field');
const body = (page: Page) => page.locator('.quenby-editor__text');
const focusIsInTitle = (page: Page) =>
  page.evaluate(() => document.activeElement?.getAttribute('aria-label') === 'Entry title');

async function newEntry() {
  const { page } = await open();
  await goInApp(page, '/new');
  await expect.poll(() => page.title()).toBe('New Entry — Quenby');
  await title(page).click();
  return page;
}

describe('the entry title', () => {
  it('takes dead keys and input-method text whole and once, shows what is being composed without storing it, and keeps it in the draft', async () => {
    const page = await newEntry();
    const ime = await inputMethod(page);
    await page.keyboard.type('Ma');
    await ime.deadKey('~', 'ñ');
    await page.keyboard.type('ana d');
    await ime.deadKey('´', 'í');
    await page.keyboard.type('a ');
    await ime.compose('に');
    await ime.compose('にほ');
    await expect
      .poll(() => titleBox(page).locator('.q-quiet-field__composing').textContent())
      .toBe('にほ');
    await expect.poll(async () => (await vaultDrafts(world!))[0]?.title).toBe('Mañana día ');
    await ime.compose('にほんご');
    await ime.commit('日本語');
    // A commit without a composition, as some input methods send it.
    await ime.commit('!');
    await ime.detach();

    const want = 'Mañana día 日本語!';
    expect(await title(page).inputValue()).toBe(want);
    await expect.poll(async () => (await vaultDrafts(world!))[0]?.title).toBe(want);
    // The box shows the value; assistive technology reads it from the field.
    expect(await titleBox(page).locator('.q-quiet-field__view').textContent()).toBe(want);
    expect(await titleBox(page).locator('.q-quiet-field__composing').count()).toBe(0);
    const [field] = await accessibleFields(page, 'Entry title');
    expect(field).toMatchObject({
      role: 'textbox',
      value: want,
      placeholder: 'Title your thoughts...',
      multiline: false,
      disabled: false,
      focused: true,
    });
  });

  it('lets Tab and Shift+Tab leave, and what is typed elsewhere never lands in it', async () => {
    const page = await newEntry();
    await page.keyboard.type('Calm');
    await page.keyboard.press('Tab');
    expect(await focusIsInTitle(page)).toBe(false);
    expect(await titleBox(page).getAttribute('data-active')).toBeNull();
    await page.keyboard.type('into the body ');
    const ime = await inputMethod(page);
    await ime.deadKey('´', 'é');
    await expect.poll(() => body(page).textContent()).toBe('into the body é');

    await page.keyboard.press('Shift+Tab');
    expect(await focusIsInTitle(page)).toBe(true);
    await page.keyboard.press('Shift+Tab');
    expect(await focusIsInTitle(page)).toBe(false);
    // (No input-method commit here: with the focus on a button, the protocol's commit would
    // refocus the last text field itself, which no real input method does.)
    await page.keyboard.type('zz');
    await ime.detach();
    // A press outside ends the box too.
    await title(page).click();
    await page.mouse.click(900, 700);
    expect(await focusIsInTitle(page)).toBe(false);
    await page.keyboard.type('q');

    expect(await title(page).inputValue()).toBe('Calm');
    await expect
      .poll(async () => (await vaultDrafts(world!))[0])
      .toMatchObject({ title: 'Calm', body: expect.stringContaining('into the body é') });
  });

  it('keeps Delete from clearing it, and cuts at 90 characters without splitting an emoji', async () => {
    const page = await newEntry();
    const ime = await inputMethod(page);
    await ime.commit('a'.repeat(89));
    await ime.commit('😀');
    await ime.detach();
    expect(await title(page).inputValue()).toBe('a'.repeat(89));
    await page.keyboard.press('Delete');
    expect(await title(page).inputValue()).toBe('a'.repeat(89));
    await page.keyboard.press('Backspace');
    expect(await title(page).inputValue()).toBe('a'.repeat(88));
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Delete');
    expect(await title(page).inputValue()).toBe('');
  });

  it('is read as disabled on a locked entry', async () => {
    const now = new Date().toISOString();
    const { page } = await open([
      {
        id: 'e-locked',
        title: 'Kept',
        body: '<p>Still here.</p>',
        date: now,
        moodIds: [],
        topicIds: [],
        journalId: 'everyday',
        createdAt: now,
        updatedAt: now,
        private: false,
        locked: true,
        excludedFromAi: false,
      },
    ]);
    await goInApp(page, '/entry/e-locked');
    await expect.poll(() => page.title()).toBe('Entry — Quenby');
    await expect.poll(() => title(page).inputValue()).toBe('Kept');
    const [field] = await accessibleFields(page, 'Entry title');
    expect(field).toMatchObject({ value: 'Kept', placeholder: 'Untitled', disabled: true });
    await title(page).click({ force: true });
    await page.keyboard.type('x');
    expect(await title(page).inputValue()).toBe('Kept');
  });
});
