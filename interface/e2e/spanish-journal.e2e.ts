// The journal browser in Spanish: every view, the search, the filter panel and its lists, a day,
// the selection bar and the journal manager, with their empty states, show no English text of
// the tables.
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import type { Entry, Journal } from '../journal';
import { ipc, openApp, openWorld, type RunningHost } from './harness';
import { expectSpanish, inSpanish } from './spanish-check';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const now = new Date();
const thisYear = now.getFullYear();

function at(hour: number, daysBack = 0): string {
  return new Date(thisYear, now.getMonth(), now.getDate() - daysBack, hour, 0).toISOString();
}

let counter = 0;
function entry(fields: Partial<Entry>): Entry {
  counter += 1;
  const date = fields.date ?? at(9);
  return {
    id: `e-es-${counter}`,
    date,
    title: '',
    body: '',
    moodIds: [],
    topicIds: [],
    journalId: 'everyday',
    createdAt: date,
    updatedAt: date,
    private: false,
    locked: false,
    excludedFromAi: false,
    ...fields,
  };
}

// The built-in journal as a new workspace stores it, and one of the writer's own.
const journals: Journal[] = [
  {
    id: 'everyday',
    name: 'Everyday',
    color: 'oklch(0.75 0.02 250)',
    description: 'The default home for anything you write.',
    isDefault: true,
    autoRule: { kind: 'manual' },
    createdAt: new Date(thisYear, 0, 1).toISOString(),
  },
  {
    id: 'j-cartas',
    name: 'Cartas',
    color: 'oklch(0.78 0.07 285)',
    autoRule: { kind: 'manual' },
    createdAt: at(8, 60),
  },
];

const entries: Entry[] = [
  entry({ title: 'Paseo por el puerto', body: '<p>Caminamos junto al río al atardecer.</p>' }),
  entry({ title: 'Carta a Juana', body: '<p>Querida Juana,</p>', date: at(10), private: true }),
  entry({ title: 'Cocina en calma', body: '<p>Pan.</p>', date: at(11), locked: true }),
  entry({ title: '', date: at(9, 1), excludedFromAi: true, journalId: 'j-cartas' }),
  entry({ title: 'Notas viejas', body: '<p>De antes.</p>', date: at(9, 40) }),
];

async function store(host: RunningHost, key: string, value: unknown) {
  const answer = await ipc(host, 'quenby_write_storage_value', {
    key,
    value: JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

/** Opens a select of the filter panel or the manager, checks it, and closes it again. */
async function checkSelect(page: Page, name: string) {
  await page.getByRole('combobox', { name }).click();
  await page.getByRole('listbox').waitFor();
  await expectSpanish(page, `the ${name} list`);
  await page.keyboard.press('Escape');
  await page.getByRole('listbox').waitFor({ state: 'detached' });
}

describe('the journal browser in Spanish', () => {
  it(
    'shows no English text of its tables in any view, panel or dialog',
    { timeout: 120_000 },
    async () => {
      world = await openWorld();
      const { page, host } = world;
      await store(host, 'norv.aiPrefs', { setupCompleted: true });
      await store(host, 'norv.journals.v1', journals);
      await store(host, 'norv.entries.v1', entries);
      await inSpanish(page);
      await openApp(page, host);
      await page.getByRole('link', { name: 'Diario', exact: true }).click();
      await page.getByRole('heading', { name: 'Todo lo que has escrito' }).waitFor();

      // The calendar: today holds three entries, two shown and one more; its day panel.
      const today = page.getByRole('button', { name: /, 3 entradas$/ });
      await expect.poll(() => today.getAttribute('aria-pressed')).toBe('true');
      expect(await today.innerText()).toContain('+1 más');
      const panel = page.getByRole('complementary', { name: 'Día elegido' });
      expect(await panel.getByRole('link').allInnerTexts()).toEqual([
        expect.stringMatching(/^Cocina en calma\s+Día a día\s+Bloqueada\s+Pan\.$/),
        expect.stringMatching(/^Carta a Juana\s+Día a día\s+Privada\s+Querida Juana,$/),
        expect.stringMatching(/^Paseo por el puerto\s+Día a día\s+Caminamos/),
      ]);
      expect(await page.getByText(/^Se muestran 5 de 5 entradas\./).count()).toBe(1);
      await expectSpanish(page, 'the calendar');

      // Yesterday's untitled entry, and a day with nothing on it.
      await page
        .getByRole('button', { name: /, 1 entrada$/ })
        .first()
        .click();
      await panel.getByText('Sin título').waitFor();
      await expectSpanish(page, 'a day with one entry');
      await page.getByRole('button', { name: 'Mes siguiente' }).click();
      await page
        .getByRole('button', { name: /, 0 entradas$/ })
        .nth(10)
        .click();
      await panel.getByText('No hay nada escrito este día.').waitFor();
      await expectSpanish(page, 'an empty day');
      await page.getByRole('button', { name: 'Hoy' }).click();

      // The filter panel, each of its lists and a date.
      await page.getByRole('button', { name: 'Filtros' }).click();
      await page.getByRole('heading', { name: 'Filtros' }).waitFor();
      await expectSpanish(page, 'the filter panel');
      for (const name of ['Privacidad', 'Acceso de la IA', 'Bloqueo', 'Orden']) {
        await checkSelect(page, name);
      }
      await page.getByRole('button', { name: 'Desde' }).click();
      await page.getByRole('grid').waitFor();
      await expectSpanish(page, 'the date picker');
      await page.keyboard.press('Escape');
      await page.getByRole('grid').waitFor({ state: 'detached' });
      await page.getByRole('combobox', { name: 'Privacidad' }).click();
      await page.getByRole('option', { name: 'Solo privadas', exact: true }).click();
      await page.getByRole('button', { name: 'Filtros, 1 activo' }).waitFor();
      await expectSpanish(page, 'one filter on');
      await page.keyboard.press('Escape');
      await page.getByRole('button', { name: 'Limpiar', exact: true }).click();

      // The list, a search that finds and one that does not.
      await page.getByRole('radio', { name: 'Lista' }).click();
      const list = page.getByRole('region', { name: 'Entradas' });
      await expect.poll(() => list.getByRole('link').count()).toBe(5);
      await expectSpanish(page, 'the list');
      const search = page.getByRole('searchbox', { name: 'Buscar entradas' });
      await search.fill('río');
      await page.getByText(/^Se muestran 1 de 5 entradas\./).waitFor();
      await expectSpanish(page, 'a search that finds');
      await search.fill('ningunapalabra');
      await page.getByText('Aún no hay nada aquí. Empieza con un momento de calma.').waitFor();
      await expectSpanish(page, 'a search that finds nothing');
      await page.getByRole('button', { name: 'Limpiar', exact: true }).click();

      // The selection bar up to its question.
      await page.getByRole('button', { name: 'Seleccionar', exact: true }).click();
      await page.getByText('Toca las entradas para seleccionarlas.').waitFor();
      await expectSpanish(page, 'selecting');
      await page.getByRole('button', { name: 'Seleccionar Carta a Juana' }).click();
      await page.getByText('1 seleccionada', { exact: true }).waitFor();
      await page.getByRole('button', { name: 'Eliminar', exact: true }).click();
      await page.getByRole('button', { name: 'Eliminar 1' }).waitFor();
      await expectSpanish(page, 'the delete question');
      await page.getByRole('button', { name: 'Cancelar' }).click();
      await page.getByRole('button', { name: 'Seleccionar todas' }).click();
      await page.getByText('5 seleccionadas', { exact: true }).waitFor();
      await expectSpanish(page, 'all selected');
      await page.getByRole('button', { name: 'Listo' }).click();

      // The built-in journal under its Spanish name and description.
      await page.getByRole('button', { name: /^Día a día/ }).click();
      await page.getByText('El lugar de siempre para todo lo que escribes.').waitFor();
      await expectSpanish(page, 'the built-in journal');

      // The journal manager: its rules and lists, a colour, the delete question, a new name.
      await page.getByRole('button', { name: 'Gestionar Cartas' }).click({ force: true });
      const manager = page.getByRole('dialog', { name: 'Gestionar diario' });
      await manager.waitFor();
      await expectSpanish(page, 'the journal manager');
      await manager.getByRole('radio', { name: 'Por mes' }).click();
      await checkSelect(page, 'Mes de la regla automática');
      await manager.getByRole('radio', { name: 'Por tema' }).click();
      await checkSelect(page, 'Tema de la regla automática');
      await manager.getByRole('button', { name: 'Lavanda' }).waitFor();
      await manager.getByRole('button', { name: 'Salvia' }).click();
      await manager.getByRole('button', { name: 'Eliminar este diario…' }).click();
      await expectSpanish(page, 'the delete section');
      await checkSelect(page, 'Mover las entradas a');
      await manager.getByRole('button', { name: 'Cancelar' }).first().click();
      await manager.getByRole('textbox', { name: 'Nombre del diario' }).fill('Cartas de otoño');
      await manager.getByRole('button', { name: 'Guardar' }).click();
      await page.getByRole('button', { name: 'Gestionar Cartas de otoño' }).waitFor();

      // A new journal, named in Spanish, and its empty list.
      await page.getByRole('button', { name: 'Nuevo diario' }).click();
      await manager.getByRole('textbox', { name: 'Nombre del diario' }).waitFor();
      expect(await manager.getByRole('textbox', { name: 'Nombre del diario' }).inputValue()).toBe(
        'Diario sin título',
      );
      await manager.getByRole('button', { name: 'Cerrar la gestión del diario' }).click();
      await page.getByText('Aún no hay nada aquí. Empieza con un momento de calma.').waitFor();
      await expectSpanish(page, 'a new, empty journal');
      await page.getByRole('radio', { name: 'Calendario' }).click();
      await panel.getByText('No hay nada escrito este día.').waitFor();
      await expectSpanish(page, 'an empty calendar');
    },
  );
});
