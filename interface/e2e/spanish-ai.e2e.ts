// Tamsel's screens in Spanish against the real host: the chat lobby and its scope choices, the
// browser-AI dialog and the file it makes, the style chooser, a conversation with a reply, a
// stored chat with its rename field and delete question, the consent dialog for a cloud
// profile, and on /new the nudge status, the consent dialog and the nudge card. No English
// sentence of the tables may show on any of them.
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import {
  shot,
  startProxySink,
  throughProxy,
  writeValue,
  type ProxySink,
  type World,
} from './ai-world';
import { startFakeOllama, type FakeOllama } from './fake-ollama';
import { goInApp, ipc, openApp, openWorld } from './harness';
import { expectSpanish, inSpanish } from './spanish-check';

let world: World | undefined;
let ollama: FakeOllama | undefined;
let sink: ProxySink | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
  await ollama?.close();
  ollama = undefined;
  await sink?.close();
  sink = undefined;
});

const local = { id: 'local-1', kind: 'ollama', model: 'llama3.2:3b', label: 'Modelo de casa' };
const cloud = { id: 'cloud-1', vendor: 'openai', keyMasked: 'sk-…e5e5', label: 'OpenAI trabajo' };
const reply = '¿Qué te trajo calma esta mañana?';

const daysAgo = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString();
function entry(id: string, days: number, title: string, body: string, flags = {}) {
  const at = daysAgo(days);
  return {
    id,
    date: at,
    createdAt: at,
    updatedAt: at,
    title,
    body: `<p>${body}</p>`,
    moodIds: [],
    topicIds: [],
    journalId: 'everyday',
    private: false,
    locked: false,
    excludedFromAi: false,
    ...flags,
  };
}

const journal = [
  entry('e-1', 0.2, 'Agua gris', 'El puerto estaba tranquilo y gris.'),
  entry('e-2', 0.4, 'Camino largo', 'Di la vuelta larga alrededor del puerto.'),
  entry('e-3', 0.5, 'Guardado', 'Solo para mí.', { private: true }),
  entry('e-4', 3, 'Pan', 'El pan subió dos veces hoy.'),
];

const button = (scope: Page | Locator, name: string) =>
  scope.getByRole('button', { name, exact: true });

/** The screen in the light theme and the dark one, at the window's size and at 470×340. */
async function look(page: Page, name: string) {
  const size = page.viewportSize()!;
  for (const [label, viewport] of [
    ['wide', size],
    ['small', { width: 470, height: 340 }],
  ] as const) {
    await page.setViewportSize(viewport);
    for (const theme of ['light', 'dark'] as const) {
      await page.evaluate((dark) => {
        document.documentElement.classList.toggle('dark', dark);
        document.documentElement.style.colorScheme = dark ? 'dark' : 'light';
      }, theme === 'dark');
      await shot(page, `spanish-ai-${name}-${label}-${theme}`);
    }
  }
  await page.setViewportSize(size);
  await page.evaluate(() => {
    document.documentElement.classList.remove('dark');
    document.documentElement.style.colorScheme = 'light';
  });
}

describe("Tamsel's screens in Spanish", () => {
  it('show no English sentence of the tables, from the chat lobby to the nudge card', async () => {
    ollama = await startFakeOllama({ chat: reply });
    // Every request for the internet leaves through the sink, so no real provider is reached.
    sink = await startProxySink();
    world = await openWorld({ env: throughProxy(sink) });
    const { page } = world;
    await writeValue(world, 'norv.aiPrefs', {
      setupCompleted: true,
      localProviders: [local],
      cloudProviders: [cloud],
      chat: { defaultScope: 'last30Days', cloudConsentMode: 'perSession' },
      helpers: {
        nudges: {
          enabled: true,
          provider: 'cloud',
          providerId: cloud.id,
          scope: 'excerpts',
          trigger: 'manual',
        },
      },
    });
    await writeValue(world, 'norv.entries.v1', journal);
    const saved = await ipc(world.host, 'quenby_save_cloud_provider_secret', {
      providerId: cloud.id,
      apiKey: 'sk-e2e-spanish-0000e5e5',
    });
    expect(saved.status).toBe(200);
    await inSpanish(page);
    await openApp(page, world.host);

    // The lobby, with each scope that changes what it says.
    await goInApp(page, '/chat');
    await page.getByRole('heading', { name: 'Conversaciones' }).waitFor();
    const context = page.getByRole('region', { name: 'Contexto del chat' });
    await context
      .getByText(/\. Queda fuera 1 entrada privada, bloqueada o excluida de la IA\.$/)
      .waitFor();
    await page.getByText('Aún no hay chats anteriores.').waitFor();
    await expectSpanish(page, 'the chat lobby');
    await look(page, 'lobby');
    const scope = page.getByRole('combobox', { name: 'Elegir el contexto del diario' });
    for (const option of ['dateRange', 'relevant', 'noJournalContext', 'last30Days']) {
      await scope.selectOption(option);
      await expectSpanish(page, `the ${option} scope`);
    }

    // The browser-AI dialog, its date range, and the file it hands over.
    const card = page.getByRole('region', {
      name: '¿Prefieres Gemini, Claude o ChatGPT en tu navegador?',
    });
    await card.getByText('Hay 4 entradas del diario disponibles.').waitFor();
    await button(card, 'Usar una IA del navegador').click();
    const dialog = page.getByRole('dialog', { name: 'Exportar para una IA del navegador' });
    await dialog.getByRole('region', { name: 'Vista previa de la exportación' }).waitFor();
    await expectSpanish(page, 'the browser-AI dialog');
    await look(page, 'browser-export');
    await dialog.getByRole('button', { name: /^Rango de fechas/ }).click();
    await dialog.getByText('Desde').waitFor();
    await expectSpanish(page, 'the browser-AI date range');
    await dialog.getByRole('button', { name: /^Todas las aptas/ }).click();
    await dialog.getByText('3 elegidas').waitFor();
    const downloading = page.waitForEvent('download');
    await button(dialog, 'Descargar Markdown').click();
    const file = path.join(tmpdir(), `spanish-ai-${Date.now()}.md`);
    await (await downloading).saveAs(file);
    const markdown = await readFile(file, 'utf8');
    expect(markdown.startsWith('# Contexto del diario de Quenby\n')).toBe(true);
    expect(markdown).toContain('- Alcance: Todas las entradas aptas');
    expect(markdown).toContain('- Entradas excluidas por privacidad: 1');
    // The entries' own words stay as written.
    expect(markdown).toContain('- Diario: ');
    expect(markdown).toContain('\nEl puerto estaba tranquilo y gris.\n');
    await card.getByText('Markdown listo: 3 entradas incluidas.').waitFor();
    await expectSpanish(page, 'the lobby after the file');

    // Choosing a style, then a conversation with a reply.
    await page.getByRole('button', { name: new RegExp(`^${local.label}`) }).click();
    await page.getByRole('heading', { name: '¿Cómo quieres que sea Tamsel?' }).waitFor();
    await page.getByRole('button', { name: /^Curioso/ }).click();
    await page.getByRole('heading', { name: 'Instrucción «Curioso»' }).waitFor();
    await expectSpanish(page, 'the style chooser');
    await look(page, 'style-chooser');
    await button(page, 'Empezar el chat').click();
    await page.getByText('¿Qué tienes en mente?').waitFor();
    await expectSpanish(page, 'an empty conversation');
    await page.getByRole('textbox', { name: 'Mensaje para Tamsel' }).click();
    await page.keyboard.type('¿Cómo ha estado el puerto?');
    await page.keyboard.press('Enter');
    await page.locator('.q-chat-message--assistant p', { hasText: reply }).waitFor();
    const log = page.getByRole('log', { name: 'Conversación' });
    expect(await log.locator('.q-visually-hidden').allTextContents()).toEqual(['Tú: ', 'Tamsel: ']);
    await page.getByText(/^~[\d.]+ tokens · 1 enviada$/).waitFor();
    await expectSpanish(page, 'a conversation with a reply');
    await look(page, 'conversation');

    // The stored chat in the lobby, its rename field, the delete question and a search.
    await button(page, 'Nuevo chat').click();
    await button(page, '¿Cómo ha estado el puerto?').click();
    const session = page.getByRole('region', { name: '¿Cómo ha estado el puerto?' });
    await session.getByText(/ · Último mes · Modelo de casa · ~[\d.]+ tokens$/).waitFor();
    await page
      .getByText(/ · 2 mensajes · ~[\d.]+ tokens$/)
      .first()
      .waitFor();
    await expectSpanish(page, 'a stored chat');
    await look(page, 'stored-chat');
    await button(session, 'Cambiar nombre del chat').click();
    await page.getByRole('textbox', { name: 'Título del chat' }).waitFor();
    await expectSpanish(page, 'the rename field');
    await button(page, 'Cancelar el cambio de nombre').click();
    await button(session, 'Eliminar chat').click();
    const question = page.getByRole('alertdialog', { name: '¿Eliminar este chat con la IA?' });
    await question.waitFor();
    await expectSpanish(page, 'the delete question');
    await look(page, 'delete-question');
    await button(question, 'Cancelar').click();
    await question.waitFor({ state: 'detached' });
    await page.getByRole('searchbox', { name: 'Buscar chats' }).fill('ballenas');
    await page.getByText('Ningún chat coincide con esa búsqueda.').waitFor();
    await expectSpanish(page, 'a search with no chat');
    await page.getByRole('searchbox', { name: 'Buscar chats' }).fill('');

    // The same chat with the cloud profile asks first.
    await page.getByRole('button', { name: new RegExp(`^${cloud.label}`) }).click();
    await page.getByRole('textbox', { name: 'Mensaje para Tamsel' }).click();
    await page.keyboard.type('¿Y el pan?');
    await page.keyboard.press('Enter');
    const consent = page.getByRole('dialog', { name: '¿Usar la nube en este chat?' });
    await consent
      .getByText(/el mismo proveedor y el ajuste de contexto actual sin volver a preguntar\.$/)
      .waitFor();
    // The text to approve is the one sent, which is never translated.
    expect(await consent.getByTestId('approved-request-text').getAttribute('lang')).toBe('en');
    await expectSpanish(page, 'the consent dialog for a chat');
    await look(page, 'consent-chat');
    await button(consent, 'Cancelar').click();
    await consent.waitFor({ state: 'detached' });

    // On /new: the header's chip and its status popover, the consent dialog and the card.
    await goInApp(page, '/new');
    await page.locator('.quenby-editor__text').waitFor();
    const header = page.locator('.quenby-write__header');
    await header.getByText('Fragmento a OpenAI trabajo · pregunta antes').waitFor();
    await expectSpanish(page, 'the new entry with Tamsel');
    await look(page, 'new-entry');
    await header.getByRole('button', { name: 'Sugerencias · Nube', exact: true }).click();
    const status = page.getByRole('dialog', { name: 'Estado de las sugerencias' });
    await status.getByText('Activadas · Solo cuando las pidas · Nube · Momentos').waitFor();
    await expectSpanish(page, 'the nudge status');
    await look(page, 'nudge-status');
    await page.keyboard.press('Escape');
    await status.waitFor({ state: 'detached' });

    await page.locator('.quenby-editor__text').click();
    await page.keyboard.type('Una mañana lenta, té y la radio.');
    await page.getByRole('button', { name: 'Pedir una sugerencia a Tamsel' }).click();
    const ask = page.getByRole('dialog', { name: '¿Enviar esto a tu proveedor en la nube?' });
    await ask
      .getByTestId('approved-request-text')
      .getByText(/Una mañana lenta/)
      .waitFor();
    await expectSpanish(page, 'the consent dialog for a nudge');
    await look(page, 'consent-nudge');
    await button(ask, 'Usar local en su lugar').click();
    const nudge = page.getByRole('status', { name: 'Sugerencia de Tamsel' });
    await nudge.getByText(reply, { exact: true }).waitFor();
    await expectSpanish(page, 'the nudge card');
    await look(page, 'nudge-card');
    await button(nudge, 'Añadir a la entrada').click();
    await page
      .locator('.quenby-editor__text p', { hasText: `Sugerencia de Tamsel: ${reply}` })
      .waitFor();
    await button(header, 'Ocultar a Tamsel en esta entrada').click();
    await button(header, 'Mostrar a Tamsel en esta entrada').waitFor();
    await expectSpanish(page, 'Tamsel hidden');
  }, 300_000);
});
