import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld } from './harness';
import { pastePng } from './paste-picture';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');

const entriesKey = 'norv.entries.v1';
const draftsKey = 'norv.entryDrafts.v1';

interface StoredEntry {
  id: string;
  title: string;
  body: string;
  moodIds: string[];
  locked: boolean;
  private: boolean;
}

async function writeValue(target: World, key: string, value: unknown) {
  const answer = await ipc(target.host, 'quenby_write_storage_value', {
    key,
    value: typeof value === 'string' ? value : JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

/** The vault's value for `key`, parsed, read straight from the host. */
async function vaultValue<T>(target: World, key: string): Promise<T | undefined> {
  const answer = await ipc(target.host, 'quenby_read_storage_values', { keys: [key] });
  expect(answer.status).toBe(200);
  const text = (answer.body as Record<string, string>)[key];
  return text === undefined ? undefined : (JSON.parse(text) as T);
}

async function open(options: { colorScheme?: 'light' | 'dark'; entries?: unknown[] } = {}) {
  world = await openWorld({ colorScheme: options.colorScheme ?? 'light' });
  await writeValue(world, 'norv.aiPrefs', { setupCompleted: true });
  if (options.entries) await writeValue(world, entriesKey, options.entries);
  await openApp(world.page, world.host);
  return world;
}

const editorText = (page: Page) => page.locator('.quenby-editor__text');
const button = (page: Page, name: string | RegExp) =>
  page.getByRole('button', { name, exact: true });

async function shot(page: Page, name: string) {
  await mkdir(shots, { recursive: true });
  await page.waitForTimeout(200);
  await page.screenshot({ path: path.join(shots, `${name}.png`), animations: 'disabled' });
}

const entry = (fields: Partial<StoredEntry> & { id: string }) => ({
  date: new Date().toISOString(),
  title: '',
  body: '',
  moodIds: [],
  topicIds: [],
  journalId: 'everyday',
  createdAt: new Date().toISOString(),
  updatedAt: new Date().toISOString(),
  private: false,
  locked: false,
  excludedFromAi: false,
  ...fields,
});

describe('writing against the real host', () => {
  it('writes an entry with a heading, bold text and a pasted picture; saves, locks and deletes it', async () => {
    const { page } = await open({ entries: [] });
    await goInApp(page, '/new');
    await expect.poll(() => page.title()).toBe('New Entry — Quenby');

    await page.getByRole('textbox', { name: 'Entry title' }).click();
    await page.keyboard.type('Harbour walk');
    await editorText(page).click();
    await button(page, 'Insert').click();
    await button(page, 'Heading').click();
    await page.keyboard.type('Morning');
    await page.keyboard.press('Enter');
    await page.keyboard.type('The sea was ');
    await page.keyboard.press('Control+b');
    await page.keyboard.type('bright');
    await page.keyboard.press('Control+b');
    await page.keyboard.type(' -- and calm.');
    await page.keyboard.press('Enter');

    await pastePng(page, 3200, 2400);
    const image = editorText(page).locator('img.quenby-editor-image');
    await expect.poll(() => image.count(), { timeout: 15_000 }).toBe(1);
    const size = await image.evaluate((img: HTMLImageElement) => ({
      src: img.src.slice(0, 23),
      width: img.naturalWidth,
      height: img.naturalHeight,
    }));
    expect(size).toEqual({ src: 'data:image/jpeg;base64,', width: 1600, height: 1200 });

    await button(page, 'Save Entry').click();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/journal');

    await expect
      .poll(async () => (await vaultValue<StoredEntry[]>(world!, entriesKey))?.length)
      .toBe(1);
    const [saved] = (await vaultValue<StoredEntry[]>(world!, entriesKey))!;
    expect(saved!.title).toBe('Harbour walk');
    expect(saved!.body).toMatch(
      /^<h2>Morning<\/h2><p>The sea was <strong>bright<\/strong> — and calm\.<\/p><img class="quenby-editor-image" src="quenby-picture:[0-9a-f]{64}" width="1600" height="1200">$/,
    );
    expect(saved).toMatchObject({ private: false, locked: false });
    await expect.poll(() => vaultValue(world!, draftsKey)).toEqual([]);

    // Reopened, the picture is there; locking it and saving keeps the text read-only.
    await goInApp(page, `/entry/${saved!.id}`);
    await expect
      .poll(() =>
        editorText(page)
          .locator('img')
          .evaluate((img: HTMLImageElement) => img.naturalWidth),
      )
      .toBe(1600);
    await button(page, 'Unlocked').click();
    await button(page, 'Save').click();
    await expect(button(page, 'Saved').isVisible()).resolves.toBe(true);
    await expect
      .poll(async () => (await vaultValue<StoredEntry[]>(world!, entriesKey))![0]!.locked)
      .toBe(true);

    await openApp(page, world!.host);
    await goInApp(page, `/entry/${saved!.id}`);
    await expect.poll(() => editorText(page).getAttribute('contenteditable')).toBe('false');
    expect(
      await page.getByText('This entry is locked. Unlock it above to edit the text.').isVisible(),
    ).toBe(true);
    expect(
      await page.getByRole('textbox', { name: 'Entry title' }).getAttribute('aria-disabled'),
    ).toBe('true');
    expect(await button(page, 'Insert').count()).toBe(0);
    await editorText(page).click();
    await page.keyboard.type('nothing lands');
    expect(await editorText(page).textContent()).not.toContain('nothing lands');
    await button(page, 'Add Mood').click();
    await button(page, 'Grateful').click();
    await page.keyboard.press('Escape');
    expect(await button(page, 'Remove Grateful').isVisible()).toBe(true);
    await button(page, 'Save').click();
    await expect
      .poll(async () => (await vaultValue<StoredEntry[]>(world!, entriesKey))![0]!.moodIds)
      .toEqual(['grateful']);

    await button(page, 'Delete').click();
    await button(page, 'Delete forever').click();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/journal');
    await expect.poll(() => vaultValue(world!, entriesKey)).toEqual([]);
  });

  it('keeps a draft from the first letter, drops it when emptied, and brings it back after a crash', async () => {
    const { page } = await open({ entries: [] });
    await goInApp(page, '/new');
    await editorText(page).click();
    await page.keyboard.type('x');
    await expect
      .poll(async () =>
        (await vaultValue<Array<{ body: string }>>(world!, draftsKey))?.map((d) => d.body),
      )
      .toEqual(['<p>x</p>']);
    await page.keyboard.press('Backspace');
    await expect.poll(() => vaultValue(world!, draftsKey)).toEqual([]);

    // The host dies while keys are still coming; the page keeps what it was given.
    const text = 'Remember the lighthouse keeper';
    const typing = page.keyboard.type(text, { delay: 45 });
    await page.waitForTimeout(500);
    await world!.host.stop('SIGKILL');
    await typing;
    const host = await world!.restartHost();
    await openApp(page, host);
    await goInApp(page, '/new');
    await expect.poll(() => editorText(page).textContent()).toBe(text);
    await expect
      .poll(async () =>
        (await vaultValue<Array<{ body: string }>>(world!, draftsKey))?.map((d) => d.body),
      )
      .toEqual([`<p>${text}</p>`]);
  });

  it('sends at most one draft write at a time, however fast the typing', async () => {
    const { page } = await open({ entries: [] });
    await goInApp(page, '/new');
    await editorText(page).click();
    let inFlight = 0;
    let most = 0;
    let sent = 0;
    const isDraftWrite = (request: { url(): string; postData(): string | null }) =>
      request.url().endsWith('/ipc/quenby_write_storage_value') &&
      (request.postData() ?? '').includes(`"key":"${draftsKey}"`);
    page.on('request', (request) => {
      if (!isDraftWrite(request)) return;
      sent += 1;
      inFlight += 1;
      most = Math.max(most, inFlight);
    });
    const settled = (request: Parameters<typeof isDraftWrite>[0]) => {
      if (isDraftWrite(request)) inFlight -= 1;
    };
    page.on('requestfinished', settled);
    page.on('requestfailed', settled);
    const burst = 'a quiet burst of words '.repeat(9).slice(0, 200);
    await page.keyboard.type(burst);
    await expect.poll(() => inFlight).toBe(0);
    expect(most).toBe(1);
    expect(sent).toBeGreaterThan(0);
    expect(sent).toBeLessThan(200);
    await expect
      .poll(async () => (await vaultValue<Array<{ body: string }>>(world!, draftsKey))?.[0]?.body)
      .toBe(`<p>${burst}</p>`);
  });

  it('enables Save for a toggled flag and disables it again when toggled back', async () => {
    const { page } = await open({
      entries: [entry({ id: 'e-flags', title: 'Flags', body: '<p>text</p>' })],
    });
    await goInApp(page, '/entry/e-flags');
    await expect.poll(() => page.title()).toBe('Entry — Quenby');
    expect(await button(page, 'Save').isDisabled()).toBe(true);
    await button(page, 'Private').click();
    expect(await button(page, 'Save').isEnabled()).toBe(true);
    await button(page, 'Private').click();
    expect(await button(page, 'Save').isDisabled()).toBe(true);
  });

  it('runs nothing from a crafted body, stored or pasted', async () => {
    const crafted =
      '<p>Crafted <a href="javascript:window.__ran=1">link</a></p>' +
      '<script>window.__ran=2</script><img src="x" onerror="window.__ran=3">' +
      '<p onmouseover="window.__ran=4">hover</p><iframe srcdoc="<script>parent.__ran=5</script>"></iframe>';
    const plain = 'Plain words\n<img src=x onerror="window.__ran=6">';
    world = await openWorld();
    await writeValue(world, 'norv.aiPrefs', { setupCompleted: true });
    await writeValue(world, entriesKey, [
      entry({ id: 'e-crafted', title: '<b>title</b>', body: crafted }),
      entry({ id: 'e-plain', body: plain }),
    ]);
    await writeValue(world, draftsKey, [
      { ...entry({ id: 'draft-crafted', body: crafted }), id: 'draft-crafted' },
    ]);
    const { page } = world;
    let dialogs = 0;
    page.on('dialog', (dialog) => {
      dialogs += 1;
      void dialog.dismiss();
    });
    await openApp(page, world.host);

    // Chromium reports a policy violation for every handler attribute it parses, even in the
    // inert documents the editor parses stored HTML in; what matters is that nothing ran and
    // nothing of the kind reached the live page.
    const inert = async () => {
      await page.mouse.move(400, 300);
      await page.waitForTimeout(300);
      const found = await page.evaluate(() => ({
        ran: (window as unknown as { __ran?: number }).__ran ?? null,
        scripts: document.querySelectorAll('#root script, #root iframe').length,
        handlers: document.querySelectorAll('[onerror], [onmouseover]').length,
        scriptLinks: [...document.querySelectorAll('a')].filter((a) =>
          a.getAttribute('href')?.toLowerCase().includes('javascript:'),
        ).length,
      }));
      expect(found).toEqual({ ran: null, scripts: 0, handlers: 0, scriptLinks: 0 });
    };

    await goInApp(page, '/entry/e-crafted');
    await expect.poll(() => editorText(page).textContent()).toContain('Crafted link');
    expect(await page.getByRole('textbox', { name: 'Entry title' }).inputValue()).toBe(
      '<b>title</b>',
    );
    await inert();

    await goInApp(page, '/entry/e-plain');
    await expect
      .poll(() => editorText(page).innerText())
      .toBe('Plain words\n<img src=x onerror="window.__ran=6">');
    await inert();

    await goInApp(page, '/new');
    await expect.poll(() => editorText(page).textContent()).toContain('Crafted link');
    await inert();

    await editorText(page).click();
    await page.evaluate((html) => {
      const transfer = new DataTransfer();
      transfer.setData('text/html', html);
      transfer.setData('text/plain', 'pasted');
      document
        .querySelector('.quenby-editor__text')!
        .dispatchEvent(
          new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true }),
        );
    }, crafted);
    await expect.poll(() => editorText(page).textContent()).toContain('hover');
    await inert();
    expect(dialogs).toBe(0);
  });
});

describe('every writing screen and pop-up, light and dark', () => {
  for (const scheme of ['light', 'dark'] as const) {
    it(`draws the screens and pop-ups in ${scheme}`, async () => {
      const { page } = await open({
        colorScheme: scheme,
        entries: [
          entry({
            id: 'e-look',
            title: 'A slow harbour morning',
            body:
              '<p>The boats came in <strong>early</strong>, and the light was <em>soft</em>.</p>' +
              '<h2>Later</h2><blockquote><p>Be where your feet are.</p></blockquote>' +
              '<ul><li><p>coffee</p></li><li><p>a long walk</p></li></ul>',
            moodIds: ['calm', 'long-walks'],
          }),
        ],
      });
      await goInApp(page, '/new');
      await editorText(page).click();
      await page.keyboard.type('A first line, to see the page with words on it.');
      await page.waitForTimeout(600);
      await shot(page, `editor-new-${scheme}`);

      await page.keyboard.down('Shift');
      for (let i = 0; i < 5; i += 1) await page.keyboard.press('Control+ArrowLeft');
      await page.keyboard.up('Shift');
      await expect.poll(() => page.locator('.quenby-bubble').count()).toBe(1);
      await shot(page, `editor-bubble-${scheme}`);

      const pop = async (trigger: string | RegExp, name: string, then?: () => Promise<void>) => {
        await button(page, trigger).click();
        await then?.();
        await shot(page, `editor-${name}-${scheme}`);
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
      };
      await pop(/^(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), /, 'date');
      await pop('Add Mood', 'mood');
      await pop('Add Topic', 'topic', async () => {
        await page.getByRole('textbox', { name: 'Search or create topic' }).click();
        await page.keyboard.type('Ga');
      });
      await pop(/^Journal: /, 'journal');
      await pop(/^Journal: /, 'journal-new', async () => {
        await button(page, 'New journal').click();
      });
      await pop('Insert', 'insert');
      await pop('Text', 'text');
      await page.getByText('Stored on this device').hover();
      await page.waitForTimeout(500);
      await shot(page, `editor-stored-tooltip-${scheme}`);

      await goInApp(page, '/entry/e-look');
      await expect.poll(() => page.title()).toBe('Entry — Quenby');
      await shot(page, `editor-entry-${scheme}`);
      await button(page, 'Unlocked').click();
      await button(page, 'Delete').click();
      await shot(page, `editor-entry-locked-${scheme}`);

      await goInApp(page, '/entry/e-nothing');
      await shot(page, `editor-not-found-${scheme}`);
    });
  }
});
