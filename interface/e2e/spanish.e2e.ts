import { afterEach, describe, it } from 'vitest';
import { goInApp, openApp, openWorld } from './harness';
import { expectSpanish, inSpanish } from './spanish-check';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

describe('the interface in Spanish', () => {
  it('shows no English sentence of its tables on any screen', async () => {
    world = await openWorld();
    const { page } = world;
    await inSpanish(page);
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
