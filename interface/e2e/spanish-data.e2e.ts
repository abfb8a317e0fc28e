// The Data tab in Spanish against the real host: every count, every clean-up question, the backup
// dialog, an export, an encrypted backup and its restore (a wrong passphrase first), the
// automatic-backups card set up and run, and an import from a Markdown zip through its outcome.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { markdownFiles, smallPng, zipBytes } from '../workspace/import/testing/fixtures';
import { goInApp, ipc, openApp, openWorld } from './harness';
import { expectSpanish, inSpanish } from './spanish-check';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;
let scratch: string | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  if (scratch) await rm(scratch, { recursive: true, force: true });
  scratch = undefined;
});

const day = (offset: number) => {
  const date = new Date();
  date.setDate(date.getDate() - offset);
  date.setHours(9, 0, 0, 0);
  return date.toISOString();
};

const entry = (id: string, title: string, offset: number) => ({
  id,
  date: day(offset),
  title,
  body: `<p>${title}.</p>`,
  moodIds: [],
  topicIds: [],
  journalId: 'everyday',
  createdAt: day(offset),
  updatedAt: day(offset),
  private: false,
  locked: false,
  excludedFromAi: false,
});

const seeded: Record<string, unknown> = {
  'norv.entries.v1': [
    entry('e-1', 'Paseo por el puerto', 1),
    entry('e-2', 'Cocina tranquila', 4),
    entry('e-3', 'Lluvia en el tejado', 9),
  ],
  'norv.aiPrefs': {
    setupCompleted: true,
    localProviders: [{ id: 'p-local', kind: 'ollama', model: 'llama3.2', label: 'Casa' }],
    cloudProviders: [{ id: 'p-cloud', vendor: 'openai', keyMasked: '', label: 'OpenAI' }],
    requests: [
      {
        id: 'r-1',
        featureId: 'chat',
        timestamp: Date.now() - 3_600_000,
        provider: { kind: 'cloud', label: 'OpenAI' },
        summary: 'Resumen',
        fullText: '¿Qué tal la semana?',
      },
    ],
  },
  'norv.ai.chatSessions.v1': [
    {
      id: 'chat-1',
      title: '¿Qué tal la semana?',
      createdAt: day(2),
      updatedAt: day(2),
      scope: 'last7Days',
      usage: { estimatedTokens: 1234, requestCount: 1 },
      messages: [{ id: 'm-1', role: 'user', text: '¿Qué tal la semana?', createdAt: day(2) }],
    },
  ],
  'norv.entryDrafts.v1': [
    {
      id: 'draft-1',
      date: day(0),
      title: '',
      body: '',
      moodIds: [],
      topicIds: [],
      createdAt: day(0),
      updatedAt: day(0),
      private: false,
      locked: false,
      excludedFromAi: false,
    },
  ],
};

const button = (scope: Page | Locator, name: string | RegExp) =>
  scope.getByRole('button', { name, exact: typeof name === 'string' });

/** Waits for a sheet or dialog opened a moment after the step before it. */
async function sheet(page: Page, name: string, role: 'dialog' | 'alertdialog' = 'dialog') {
  const found = page.getByRole(role, { name });
  await found.waitFor({ state: 'visible', timeout: 30_000 });
  return found;
}

async function closed(page: Page) {
  await expect.poll(() => page.locator('[role="dialog"], [role="alertdialog"]').count()).toBe(0);
}

async function waitForStatus(page: Page, text: string | RegExp) {
  await expect
    .poll(() => page.locator('.q-data__status').textContent(), { timeout: 60_000 })
    .toMatch(text);
}

async function download(page: Page, start: () => Promise<void>): Promise<string> {
  const downloading = page.waitForEvent('download', { timeout: 60_000 });
  await start();
  const file = await downloading;
  const saved = path.join(scratch!, file.suggestedFilename());
  await file.saveAs(saved);
  return saved;
}

async function restoreEncrypted(page: Page, file: string, passphrase: string) {
  await button(page, 'Abrir').click();
  const dialog = await sheet(page, 'Copia de seguridad y restauración');
  await button(dialog, /^Restaurar cifrada/).click();
  const drop = await sheet(page, 'Restaurar una copia de seguridad cifrada');
  await expectSpanish(page, 'the encrypted restore drop zone');
  const choosing = page.waitForEvent('filechooser');
  await button(drop, 'Elegir copia cifrada').click();
  await (await choosing).setFiles(file);
  const asked = await sheet(page, 'Restaurar una copia de seguridad cifrada');
  await asked.getByLabel('Frase de contraseña de la copia').waitFor();
  await expectSpanish(page, 'the restore passphrase sheet');
  await asked.getByLabel('Frase de contraseña de la copia').click();
  await page.keyboard.type(passphrase);
  await button(asked, 'Continuar').click();
  const confirm = await sheet(page, '¿Restaurar esta copia de seguridad cifrada?', 'alertdialog');
  await expectSpanish(page, 'the encrypted restore question');
  await button(confirm, 'Restaurar copia cifrada').click();
}

describe('the Data tab in Spanish', () => {
  it(
    'shows no English sentence of its tables on any of its screens',
    { timeout: 420_000 },
    async () => {
      world = await openWorld();
      for (const [key, value] of Object.entries(seeded)) {
        const answer = await ipc(world.host, 'quenby_write_storage_value', {
          key,
          value: JSON.stringify(value),
        });
        expect(answer.status).toBe(200);
      }
      scratch = await mkdtemp(path.join(tmpdir(), 'quenby-spanish-data-'));
      const { page } = world;
      await inSpanish(page);
      await openApp(page, world.host);
      await goInApp(page, '/settings');
      await page.getByRole('tab', { name: 'Datos', exact: true }).click();
      await page.getByRole('heading', { name: 'Datos', exact: true }).waitFor();
      await expectSpanish(page, 'the Data tab');

      // Each count and the items behind it.
      for (const tile of ['Entradas', 'Diarios', 'Rastros de IA', 'Proveedores']) {
        await page.getByRole('button', { name: new RegExp(`^${tile}`) }).click();
        await page.getByRole('region', { name: tile }).waitFor();
        await expectSpanish(page, `the ${tile} count`);
      }

      // Every clean-up asks first; one goes through to its outcome.
      for (const [card, question] of [
        ['Borrar historial de IA', '¿Borrar el historial de IA?'],
        ['Olvidar claves', '¿Olvidar las claves de proveedor?'],
        ['Eliminar proveedores', '¿Eliminar los perfiles de proveedor de IA?'],
        ['Eliminar datos', '¿Eliminar los datos locales?'],
        ['Borrar borradores', '¿Borrar los borradores guardados?'],
      ] as const) {
        await button(page, card).click();
        const asked = await sheet(page, question, 'alertdialog');
        await expectSpanish(page, question);
        if (card !== 'Borrar borradores') {
          await button(asked, 'Cancelar').click();
          await closed(page);
        } else {
          await button(asked, card).click();
        }
      }
      await waitForStatus(page, 'Borradores borrados.');
      const cleared = await sheet(page, 'Borradores borrados');
      await expectSpanish(page, 'the drafts outcome');
      await button(cleared, 'Listo').click();
      await closed(page);

      // The backup dialog, its passphrase switch and the note beside it.
      await button(page, 'Abrir').click();
      let dialog = await sheet(page, 'Copia de seguridad y restauración');
      await expectSpanish(page, 'the backup dialog');
      await dialog
        .getByRole('switch', { name: 'Proteger esta copia con una frase de contraseña' })
        .click();
      await button(dialog, 'Sobre las frases de contraseña de las copias').click();
      await page.getByText('Recuerda esta frase de contraseña').last().waitFor();
      await expectSpanish(page, 'the backup dialog, protected, with its note');
      await button(dialog, 'Sobre las frases de contraseña de las copias').click();
      await expect.poll(() => page.getByRole('dialog').count()).toBe(1);
      await button(dialog, 'Listo').click();
      await closed(page);

      // A plain export.
      await button(page, 'Abrir').click();
      dialog = await sheet(page, 'Copia de seguridad y restauración');
      const exported = await download(page, () =>
        button(dialog, 'Crear copia de seguridad').click(),
      );
      await waitForStatus(page, `Exportación preparada: ${path.basename(exported)}`);
      await expectSpanish(page, 'an export');

      // An encrypted backup.
      const passphrase = 'faroles al anochecer';
      await button(page, 'Abrir').click();
      dialog = await sheet(page, 'Copia de seguridad y restauración');
      await dialog
        .getByRole('switch', { name: 'Proteger esta copia con una frase de contraseña' })
        .click();
      await button(dialog, 'Crear copia de seguridad').click();
      const create = await sheet(page, 'Crear una copia de seguridad cifrada');
      await expectSpanish(page, 'the backup passphrase sheet');
      await create.getByLabel('Frase de contraseña de la copia').click();
      await page.keyboard.type(passphrase);
      const backup = await download(page, () => button(create, 'Descargar copia cifrada').click());
      await waitForStatus(page, 'Copia de seguridad cifrada preparada.');

      // Its restore: a wrong passphrase first, then the right one.
      await restoreEncrypted(page, backup, 'otra frase cualquiera');
      await waitForStatus(page, 'Esa frase de contraseña no abrió esta copia de seguridad.');
      await expectSpanish(page, 'a wrong passphrase');
      await restoreEncrypted(page, backup, passphrase);
      await waitForStatus(page, 'Copia de seguridad cifrada restaurada.');
      const restored = await sheet(page, 'Copia de seguridad cifrada restaurada');
      await expectSpanish(page, 'the restore outcome');
      await button(restored, 'Listo').click();
      await closed(page);

      // The workspace from before the restore can be put back.
      await button(page, 'Volver al espacio de antes de la restauración').click();
      const putBack = await sheet(page, '¿Volver al espacio anterior?', 'alertdialog');
      await expectSpanish(page, 'the put-back question');
      await button(putBack, 'Cancelar').click();
      await closed(page);

      // The standard restore's drop zone.
      await button(page, 'Abrir').click();
      dialog = await sheet(page, 'Copia de seguridad y restauración');
      await button(dialog, /^Restaurar normal/).click();
      await sheet(page, 'Restaurar una copia de seguridad');
      await expectSpanish(page, 'the standard restore drop zone');
      await page.keyboard.press('Escape');
      await closed(page);

      // The automatic-backups card, set up and run.
      const card = page.locator('.q-auto-backup');
      const folder = path.join(scratch, 'Copias');
      await mkdir(folder);
      await card.getByRole('radio', { name: 'A diario' }).check();
      await card.getByLabel('Carpeta de las copias', { exact: true }).click();
      await page.keyboard.type(folder);
      await button(card, 'Usar esta carpeta').click();
      await card.getByLabel('Frase de contraseña de las copias automáticas').click();
      await page.keyboard.type(passphrase);
      await button(card, 'Guardar la frase').click();
      await expect
        .poll(() => card.textContent())
        .toContain('Frase de contraseña guardada en el llavero del sistema.');
      await expectSpanish(page, 'the automatic-backups card set up');
      await button(card, 'Hacer copia ahora').click();
      await expect
        .poll(() => card.locator('.q-auto-backup__status').textContent(), { timeout: 60_000 })
        .toMatch(new RegExp(`^Última copia: hoy a las .+ · 1 guardadas en ${folder}$`));
      await expectSpanish(page, 'an automatic backup made');

      // An import from a small Markdown zip, through its preview and outcome.
      const notes = path.join(scratch, 'Notas.zip');
      await writeFile(notes, zipBytes(markdownFiles(() => smallPng)));
      await button(page, 'Importar…').click();
      const importer = await sheet(page, 'Importar desde otra aplicación');
      await expectSpanish(page, 'the import sheet');
      const choosing = page.waitForEvent('filechooser');
      await button(importer, 'Elegir archivos').first().click();
      await (await choosing).setFiles(notes);
      await button(importer, /^Importar \d+ entradas$/).waitFor({ timeout: 60_000 });
      await importer.getByRole('region', { name: 'Se deja fuera' }).waitFor();
      await expectSpanish(page, 'the import preview');
      await button(importer, /^Importar \d+ entradas$/).click();
      const imported = await sheet(page, 'Importación terminada');
      await expectSpanish(page, 'the import outcome');
      await button(imported, 'Listo').click();
      await closed(page);
      await page.getByRole('heading', { name: 'Antes de la importación' }).waitFor();
      await expectSpanish(page, 'the Data tab after the import');
    },
  );
});
