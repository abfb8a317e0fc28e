// The host's sentences, the boot screen and the shared date field in Spanish: a vault file the
// host cannot open gives its real refusals, shown in Spanish on a Spanish screen.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import type { Route } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openWorld, readTree } from './harness';
import { expectSpanish, inSpanish } from './spanish-check';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const entriesKey = 'norv.entries.v1';

async function writeValue(target: World, key: string, value: unknown) {
  const answer = await ipc(target.host, 'quenby_write_storage_value', {
    key,
    value: JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

/** The vault file of `key` (its name is the key in URL-safe base64). */
async function vaultFile(target: World, key: string): Promise<string> {
  const name = `${Buffer.from(key).toString('base64url')}.json`;
  const found = (await readTree(target.data.dir)).find((item) => path.basename(item.file) === name);
  if (!found) throw new Error(`No vault file for ${key}.`);
  return found.file;
}

const englishCalendar =
  /\b(January|February|March|April|May|June|July|August|September|October|November|December|Monday|Sunday|Go to|Any day|Clear)\b|\b(Su|Mo|Tu|We|Th|Fr|Sa)\b/;

describe('the host and the shared controls in Spanish', () => {
  it('shows the boot screen, the host refusals and the calendar in Spanish', async () => {
    world = await openWorld();
    const { page } = world;
    await writeValue(world, 'norv.aiPrefs', { setupCompleted: true });
    await writeValue(world, entriesKey, []);
    const entriesFile = await vaultFile(world, entriesKey);
    const original = await readFile(entriesFile);
    await inSpanish(page);

    // The boot screen, held until its words are read: the interface's scripts wait.
    let releaseScripts = () => {};
    const scriptsHeld = new Promise<void>((resolve) => (releaseScripts = resolve));
    const hold = async (route: Route) => {
      await scriptsHeld;
      await route.continue();
    };
    await page.route('**/assets/*.js', hold);
    // A vault value that is not the host's record at all.
    await writeFile(entriesFile, 'not a vault record');
    await page.goto(world.host.url, { waitUntil: 'commit' });
    const boot = page.locator('.quenby-boot');
    await boot.waitFor();
    expect(await boot.innerText()).toBe('Abriendo Quenby');
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('es');
    expect(await boot.getByText('Abriendo Quenby').getAttribute('lang')).toBe('es');
    releaseScripts();
    await page.waitForFunction(() => !document.querySelector('.quenby-boot'));
    await page.unroute('**/assets/*.js', hold);

    // The vault could not be opened: the host's reason is told in Spanish.
    const notice = page.getByRole('alert');
    await expect.poll(() => notice.textContent()).toContain('No se pudo abrir la bóveda');
    expect(await notice.locator('[data-host-sentence]').innerText()).toBe(
      'Un valor de la bóveda local no se puede leer.',
    );
    await expectSpanish(page, 'the vault notice');

    // Another key's file in its place: it opens under no key but its own.
    await writeFile(entriesFile, await readFile(await vaultFile(world, 'norv.aiPrefs')));
    await notice.getByRole('button', { name: 'Reintentar' }).click();
    await expect
      .poll(() => notice.locator('[data-host-sentence]').innerText())
      .toBe('Quenby no pudo desbloquear un valor de la bóveda local.');
    await notice.getByText('La bóveda sigue sin poder abrirse.').waitFor();
    await expectSpanish(page, 'the vault notice, tried again');

    await writeFile(entriesFile, original);
    await notice.getByRole('button', { name: 'Reintentar' }).click();
    await expect.poll(() => notice.count()).toBe(0);

    // The shared date field and its calendar, in the journal's filters.
    await goInApp(page, '/journal');
    await page.locator('.q-filterbar__button').click();
    const dateButton = page.locator('.q-date-field__button').first();
    expect(await dateButton.innerText()).toBe('Cualquier día');
    await dateButton.click();
    const calendar = page.locator('.q-date-field__popover');
    await calendar.waitFor();
    const month = new Intl.DateTimeFormat('es-ES', { month: 'long', year: 'numeric' })
      .format(new Date())
      .replace(' de ', ' ');
    expect((await calendar.innerText()).toLowerCase()).toContain(month.toLowerCase());
    await calendar.getByRole('button', { name: 'Ir al mes anterior' }).waitFor();
    await calendar.getByRole('button', { name: 'Ir al mes siguiente' }).waitFor();
    const calendarTexts = await calendar.evaluate((element) => [
      (element as HTMLElement).innerText,
      ...[...element.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label')),
    ]);
    expect(calendarTexts.join('\n')).not.toMatch(englishCalendar);

    // A day chosen: the field shows it the Spanish way, and its clear button says so.
    await calendar.locator('button[name="day"], .rdp-day_button').nth(14).click();
    await calendar.waitFor({ state: 'detached' });
    const shown = await dateButton.innerText();
    expect(shown).toMatch(/^\d{1,2} [a-z]{3,4}\.? \d{4}$/);
    expect(shown).not.toMatch(englishCalendar);
    const clear = page.locator('.q-date-field__clear').first();
    // The field's own "Borrar …", or the wording of the screen that uses it.
    expect(await clear.getAttribute('aria-label')).toMatch(/^(Borrar|Quitar) /);
  });
});
