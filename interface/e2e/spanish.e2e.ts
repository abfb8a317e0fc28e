import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { allStrings } from '../ui';
import { sameInBothLanguages } from '../ui/language/same-in-both';
import { goInApp, openApp, openWorld } from './harness';

// Every area's tables, as the interface has them.
import.meta.glob(['../{ui,journal,ai,workspace,shell}/**/strings.ts'], { eager: true });

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

function leaves(table: object, prefix = ''): [string, string][] {
  return Object.entries(table).flatMap(([key, value]) =>
    typeof value === 'string'
      ? [[prefix + key, value]]
      : leaves(value as object, `${prefix}${key}.`),
  );
}

// The English texts that have a Spanish text of their own: none of them may show in Spanish.
const spanish = new Map(leaves(allStrings().es));
const english = [
  ...new Set(
    leaves(allStrings().en)
      .filter(([key, text]) => !sameInBothLanguages.has(key) && spanish.get(key) !== text)
      .map(([, text]) => text.replace(/\{\w+\}/g, '\u0000').trim()),
  ),
].filter((text) => text.length > 1);
const pieces = english.flatMap((text) =>
  text
    .split('\u0000')
    .map((piece) => piece.trim())
    .filter((piece) => piece.split(/\s+/).length >= 3),
);

/** Every text the screen shows or names: text, accessible names, placeholders and the title. */
async function shownTexts(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const out = [document.title];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent?.trim();
      if (text) out.push(text);
    }
    for (const element of document.body.querySelectorAll('*')) {
      for (const name of ['aria-label', 'placeholder', 'title', 'alt', 'aria-valuetext']) {
        const value = element.getAttribute(name)?.trim();
        if (value) out.push(value);
      }
      if (element instanceof HTMLElement && !element.closest('[hidden]')) {
        const own = element.innerText?.trim();
        if (own && element.children.length > 0 && own.length < 400) out.push(own);
      }
    }
    return out;
  });
}

/** English sentences from the tables on the screen now. */
async function englishOnScreen(page: Page): Promise<string[]> {
  const found = new Set<string>();
  for (const text of await shownTexts(page)) {
    const flat = text.replace(/\s+/g, ' ');
    if (english.includes(flat)) found.add(flat);
    for (const piece of pieces) if (flat.includes(piece)) found.add(piece);
  }
  return [...found];
}

async function expectSpanish(page: Page, where: string) {
  await page.waitForTimeout(150);
  expect(await englishOnScreen(page), where).toEqual([]);
  expect(await page.evaluate(() => document.documentElement.lang), where).toBe('es');
}

describe('the interface in Spanish', () => {
  it('shows no English sentence of its tables on any screen', async () => {
    world = await openWorld();
    const { page } = world;
    await page.addInitScript(() => localStorage.setItem('norv.language', 'es'));
    await openApp(page, world.host);

    // The welcome screen, step by step.
    await page.waitForURL((url) => url.pathname === '/welcome');
    await page.getByRole('heading', { name: 'Un lugar tranquilo para escribir.' }).waitFor();
    for (let step = 1; step <= 9; step += 1) {
      await page.getByRole('progressbar', { name: `Paso ${step} de 9` }).waitFor();
      await expectSpanish(page, `welcome step ${step}`);
      if (step === 5) {
        for (const way of ['Solo local', 'Nube con confirmación', 'Preguntar cada vez']) {
          await page.getByRole('button', { name: new RegExp(way) }).click();
          await expectSpanish(page, `welcome way ${way}`);
        }
        await page.getByRole('button', { name: 'Más sobre estos términos' }).click();
        await expectSpanish(page, 'the glossary');
        await page.keyboard.press('Escape');
      }
      if (step === 8) {
        await page.getByRole('switch', { name: 'Sugerencias de reflexión' }).click();
        await expectSpanish(page, 'a helper switched on');
      }
      await page.getByRole('button', { name: step === 9 ? 'Abrir Quenby' : 'Continuar' }).click();
    }

    // Home.
    await page.waitForURL((url) => url.pathname === '/');
    await page
      .getByRole('link', { name: /Nueva entrada/ })
      .first()
      .waitFor();
    await expectSpanish(page, 'home');

    // A new entry, every menu and picker opened in turn.
    await page
      .getByRole('link', { name: /Nueva entrada/ })
      .first()
      .click();
    await page.waitForURL((url) => url.pathname === '/new');
    await page.getByRole('button', { name: 'Guardar entrada' }).waitFor();
    await expectSpanish(page, 'new entry');
    for (const menu of ['Insertar', 'Texto', 'Añadir ánimo', 'Añadir tema', /^Diario:/]) {
      await page.getByRole('button', { name: menu }).first().click();
      await page.getByRole('dialog').first().waitFor();
      await expectSpanish(page, `the ${String(menu)} menu`);
      await page.keyboard.press('Escape');
      await page.getByRole('dialog').first().waitFor({ state: 'detached' });
    }
    await page.getByRole('textbox', { name: 'Título de la entrada' }).click();
    await page.keyboard.type('Mi día');
    await page.getByRole('textbox', { name: 'Texto de la entrada' }).click();
    await page.keyboard.type('Hoy caminé junto al río.');
    await page.getByRole('button', { name: 'Guardar entrada' }).click();

    // The entry it made, and the question before deleting it.
    await page.waitForURL((url) => url.pathname === '/journal');
    const href = await page.locator('a[href^="/entry/"]').first().getAttribute('href');
    await goInApp(page, href ?? '/');
    await page.getByRole('button', { name: 'Eliminar' }).click();
    await page.getByRole('button', { name: 'Eliminar para siempre' }).waitFor();
    await expectSpanish(page, 'an entry');
    await page.getByRole('button', { name: 'Cancelar' }).click();

    // A path that leads nowhere.
    await goInApp(page, '/nowhere');
    await page.getByRole('heading', { name: 'Página no encontrada' }).waitFor();
    await expectSpanish(page, 'not found');
  });
});
