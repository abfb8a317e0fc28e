// Importing from another app against the real host: the preview's figures, the import, a second
// import that adds nothing, a restart that keeps everything, and axe on the new sheet.
import { AxeBuilder } from '@axe-core/playwright';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import {
  dayOneFiles,
  dayOneEntries,
  markdownFiles,
  smallPng,
  zipBytes,
} from '../workspace/import/testing/fixtures';
import { goInApp, ipc, openApp, openWorld } from './harness';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;
let scratch: string | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  if (scratch) await rm(scratch, { recursive: true, force: true });
  scratch = undefined;
});

const shots = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');

interface StoredEntry {
  id: string;
  title: string;
  body: string;
  journalId: string;
  topicIds: string[];
  date: string;
}

async function vault(target: World, ...keys: string[]): Promise<Record<string, unknown>> {
  const answer = await ipc(target.host, 'quenby_read_storage_values', { keys });
  expect(answer.status).toBe(200);
  return Object.fromEntries(
    Object.entries(answer.body as Record<string, string>).map(([key, text]) => [
      key,
      JSON.parse(text),
    ]),
  );
}

const button = (scope: Page | Locator, name: string | RegExp) =>
  scope.getByRole('button', { name, exact: typeof name === 'string' });

async function axeClean(page: Page, where: string) {
  await page.waitForTimeout(450);
  const { violations } = await new AxeBuilder({ page }).include('[role="dialog"]').analyze();
  const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  expect(
    serious.map((v) => `${where}: ${v.id} ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
  ).toEqual([]);
}

async function openDataTab(page: Page) {
  await goInApp(page, '/settings');
  await page.getByRole('tab', { name: 'Data', exact: true }).click();
  await page.getByRole('heading', { name: 'Data', exact: true }).waitFor();
}

/** The import sheet, with the files chosen through the window's file chooser. */
async function choose(page: Page, files: string[]) {
  await button(page, 'Import…').click();
  const sheet = page.getByRole('dialog', { name: 'Import from another app' });
  await sheet.waitFor();
  const choosing = page.waitForEvent('filechooser');
  await button(sheet, 'Choose files').first().click();
  const chooser = await choosing;
  expect(chooser.isMultiple()).toBe(true);
  await chooser.setFiles(files);
  return sheet;
}

const figure = (sheet: Locator, name: string) =>
  sheet.locator('.q-import__figures div', { hasText: name }).locator('dd');

describe('importing from another app', () => {
  it(
    'previews, imports, adds nothing the second time and keeps everything through a restart',
    { timeout: 180_000 },
    async () => {
      // A new user who finished setup: an empty data folder and a new keyring.
      world = await openWorld();
      const setup = await ipc(world.host, 'quenby_write_storage_value', {
        key: 'norv.aiPrefs',
        value: JSON.stringify({ setupCompleted: true }),
      });
      expect(setup.status).toBe(200);
      scratch = await mkdtemp(path.join(tmpdir(), 'quenby-import-e2e-'));
      const dayOne = path.join(scratch, 'Day One export.zip');
      const notes = path.join(scratch, 'Notes.zip');
      await writeFile(dayOne, zipBytes(dayOneFiles(dayOneEntries, 'Travel', () => smallPng)));
      await writeFile(notes, zipBytes(markdownFiles(() => smallPng)));

      const { page } = world;
      await openApp(page, world.host);
      await openDataTab(page);
      const before = await vault(world, 'norv.entries.v1');
      const samples = (before['norv.entries.v1'] as StoredEntry[]).length;

      await button(page, 'Import…').click();
      await page.getByRole('dialog', { name: 'Import from another app' }).waitFor();
      await axeClean(page, 'choose');
      await page.keyboard.press('Escape');

      const sheet = await choose(page, [dayOne, notes]);
      await button(sheet, 'Import 5 entries').waitFor({ timeout: 30_000 });
      expect(await figure(sheet, 'Entries').textContent()).toBe('5');
      expect(await figure(sheet, 'Pictures').textContent()).toBe('2');
      expect(await figure(sheet, 'Already here').textContent()).toBe('0');
      await expect
        .poll(() => sheet.getByText(/^From November 4, 2023 to March 7, 2024\.$/).count())
        .toBe(1);
      const journals = await sheet
        .locator('[aria-labelledby="q-import-journals"] li')
        .allTextContents();
      expect(journals).toEqual(
        expect.arrayContaining([expect.stringMatching(/^Travel · 2 entriesnew$/)]),
      );
      const leftOut = await sheet
        .getByRole('region', { name: 'Left out' })
        .locator('li')
        .allTextContents();
      expect(leftOut).toEqual([
        '2 empty entries: nothing was written in them.',
        '1 file of a kind Quenby does not import.',
        '1 video, audio recording or PDF: Quenby keeps text and pictures only.',
        '1 picture linked but not found in what you chose.',
        '1 HEIC photo this window cannot show. Save it as JPEG and import again to bring it in.',
      ]);
      await expect.poll(() => sheet.getByText('Morning by the river').count()).toBe(1);
      // The preview wrote nothing.
      expect(
        ((await vault(world, 'norv.entries.v1'))['norv.entries.v1'] as StoredEntry[]).length,
      ).toBe(samples);
      await axeClean(page, 'preview');
      await mkdir(shots, { recursive: true });
      await page.screenshot({ path: path.join(shots, 'import-preview.png') });

      await button(sheet, 'Import 5 entries').click();
      await expect
        .poll(() => page.locator('.q-data__status').textContent(), { timeout: 60_000 })
        .toBe('Imported 5 entries.');
      const outcome = page.getByRole('dialog', { name: 'Import finished' });
      await outcome.waitFor();
      await page.waitForTimeout(300);
      await page.screenshot({ path: path.join(shots, 'import-outcome.png') });
      await button(outcome, 'Done').click();

      const check = async () => {
        const stored = await vault(world!, 'norv.entries.v1', 'norv.journals.v1');
        const entries = stored['norv.entries.v1'] as StoredEntry[];
        const travel = (stored['norv.journals.v1'] as Array<{ id: string; name: string }>).filter(
          (journal) => journal.name === 'Travel',
        );
        expect(travel).toHaveLength(1);
        expect(entries).toHaveLength(samples + 5);
        const river = entries.find((entry) => entry.title === 'Morning by the river')!;
        expect(river).toMatchObject({
          journalId: travel[0]!.id,
          topicIds: ['nature', 'walks', 'starred'],
        });
        // Each picture is stored apart, as a JPEG, and the bodies only name it.
        const walk = entries.find((entry) => entry.title === 'A long walk')!;
        const refs = [river, walk].map(
          (entry) =>
            /<img class="quenby-editor-image" src="quenby-picture:([0-9a-f]{64})"/.exec(
              entry.body,
            )?.[1],
        );
        expect(JSON.stringify(entries)).not.toContain('data:image');
        for (const hash of refs) {
          const key = `norv.picture.${hash ?? 'none'}`;
          const answer = await ipc(world!.host, 'quenby_read_storage_values', { keys: [key] });
          expect((answer.body as Record<string, string>)[key]).toMatch(/^data:image\/jpeg;base64,/);
        }
        return river.id;
      };
      await check();

      // The same files again: everything is already here.
      const again = await choose(page, [dayOne, notes]);
      await button(again, 'Import 0 entries').waitFor({ timeout: 30_000 });
      expect(await figure(again, 'Already here').textContent()).toBe('5');
      expect(await button(again, 'Import 0 entries').isDisabled()).toBe(true);
      await button(again, 'Cancel').click();

      await world.restartHost();
      await openApp(page, world.host);
      const riverId = await check();
      await goInApp(page, `/entry/${riverId}`);
      await expect
        .poll(() => page.locator('img.quenby-editor-image').getAttribute('src'), {
          timeout: 20_000,
        })
        .toMatch(/^data:image\/jpeg;base64,/);
      await goInApp(page, '/journal');
      await page.getByLabel('Search entries').fill('heron');
      await page.getByText(/^Showing 1 of \d+ entries\./).waitFor({ timeout: 20_000 });
      await page.getByRole('radio', { name: 'List' }).click();
      await expect
        .poll(() => page.getByText('Morning by the river').count(), { timeout: 20_000 })
        .toBeGreaterThan(0);
    },
  );

  it('refuses a file of no known kind with a sentence, writing nothing', async () => {
    world = await openWorld();
    await ipc(world.host, 'quenby_write_storage_value', {
      key: 'norv.aiPrefs',
      value: JSON.stringify({ setupCompleted: true }),
    });
    scratch = await mkdtemp(path.join(tmpdir(), 'quenby-import-e2e-'));
    const broken = path.join(scratch, 'Journal.json');
    await writeFile(broken, '{"entries": [');
    const { page } = world;
    await openApp(page, world.host);
    await openDataTab(page);
    const before = await vault(world, 'norv.entries.v1', 'norv.journals.v1');
    const sheet = await choose(page, [broken]);
    await expect
      .poll(() => sheet.getByRole('alert').textContent(), { timeout: 30_000 })
      .toMatch(/^Journal\.json is not valid JSON: /);
    await axeClean(page, 'refusal');
    expect(await vault(world, 'norv.entries.v1', 'norv.journals.v1')).toEqual(before);
  });
});
