// The settings page's AI tabs in Spanish against the real host: the AI Helpers tab with the chat
// card and its choices, the Providers tab with a local profile checked and downloaded through the
// fake Ollama and a cloud profile being added (its form, key glossary and failed check), both
// setup help dialogs, the request history with its sheet and questions, and the leave question.
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, it } from 'vitest';
import { startProxySink, throughProxy, writeValue, type ProxySink, type World } from './ai-world';
import { startFakeOllama, type FakeOllama } from './fake-ollama';
import { goInApp, openApp, openWorld } from './harness';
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

const minute = 60_000;

function budget(estimatedTokens: number, skipped: number, truncated: number) {
  return {
    strategy: 'newest',
    maxEntries: 8,
    maxCharacters: 6000,
    usedCharacters: 900,
    estimatedTokens,
    candidateCount: 6,
    eligibleCount: 5,
    includedCount: 2,
    excludedCount: 1,
    skippedForBudgetCount: skipped,
    skippedForRelevanceCount: 0,
    skippedForTimeWindowCount: 0,
    truncatedCount: truncated,
  };
}

// Requests as the pipeline records them (their summaries are stored in English).
function requests(now: number) {
  return [
    {
      id: 'r-chat',
      featureId: 'chat',
      timestamp: now - 5 * minute,
      provider: { kind: 'cloud', label: 'OpenAI' },
      summary: 'Shared: 2 approved context items; excluded 1 · about 1240 tokens.',
      fullText: 'User: ¿Qué quise decir con calma?',
      contextBudget: budget(1240, 3, 1),
    },
    {
      id: 'r-nudge',
      featureId: 'nudges',
      timestamp: now - 3 * 60 * minute,
      provider: { kind: 'local', label: 'Ollama · llama3.2:3b' },
      summary: 'Shared: 1 approved context item · about 80 tokens.',
      fullText: 'Themes bundle.',
      contextBudget: budget(80, 0, 2),
    },
    {
      id: 'r-sample',
      featureId: 'nudges',
      timestamp: now - 2 * 24 * 60 * minute,
      provider: { kind: 'local', label: 'Ollama · llama3' },
      summary: 'Shared: themes from the last 3 entries.',
      fullText: 'Themes bundle (redacted preview).',
    },
  ];
}

const main = (page: Page) => page.getByRole('main');
const button = (scope: Page | Locator, name: string) =>
  scope.getByRole('button', { name, exact: true });

async function tab(page: Page, name: string): Promise<Locator> {
  await page.getByRole('tab', { name, exact: true }).click();
  const panel = page.getByRole('tabpanel', { name });
  await panel.waitFor();
  return panel;
}

/** Opens a dialog, popover or menu, checks it, and closes it again with Escape. */
async function checkOpened(page: Page, opener: Locator, role: 'dialog' | 'listbox', where: string) {
  await opener.click();
  await page.getByRole(role).first().waitFor();
  await expectSpanish(page, where);
  await page.keyboard.press('Escape');
  await page.getByRole(role).first().waitFor({ state: 'detached' });
}

describe('the settings page in Spanish', () => {
  it('shows no English sentence of its tables on the AI tabs, their dialogs and questions', async () => {
    ollama = await startFakeOllama({ models: ['llama3.2:3b'], chat: 'Listo cuando quieras.' });
    // Every request for the internet leaves through the sink, so no real provider is reached.
    sink = await startProxySink();
    world = await openWorld({ env: throughProxy(sink) });
    const { page } = world;
    await writeValue(world, 'norv.aiPrefs', {
      setupCompleted: true,
      localProviders: [],
      cloudProviders: [{ id: 'cloud-old', vendor: 'groq', keyMasked: 'gsk…9999', label: 'Groq' }],
      requests: requests(Date.now()),
    });
    await inSpanish(page);
    await openApp(page, world.host);
    await goInApp(page, '/settings');

    // The AI Helpers tab with the chat card, each of its choices opened.
    const helpers = await tab(page, 'Asistentes de IA');
    await helpers.getByText('Chat con IA', { exact: true }).waitFor();
    await expectSpanish(page, 'the AI Helpers tab');
    for (const choice of [
      'Contexto del diario por defecto',
      'Estilo de reflexión por defecto',
      'Aprobación para la nube',
    ]) {
      await checkOpened(page, helpers.getByRole('combobox', { name: choice }), 'listbox', choice);
    }
    await helpers.getByRole('combobox', { name: 'Estilo de reflexión por defecto' }).click();
    await page.getByRole('option', { name: 'Personalizada' }).click();
    await helpers.getByRole('textbox', { name: 'Instrucción personalizada' }).waitFor();
    await page.getByText('Hay cambios sin aplicar.').waitFor();
    await expectSpanish(page, 'a custom instruction, unsaved');

    // The question before leaving a changed page.
    await page.getByRole('link', { name: 'Diario', exact: true }).click();
    const leave = page.getByRole('alertdialog', { name: '¿Descartar los cambios?' });
    await leave.waitFor();
    await expectSpanish(page, 'the leave question');
    await button(leave, 'Quedarme').click();
    await leave.waitFor({ state: 'detached' });

    // The Providers tab: a local profile, checked, downloaded and saved through the fake Ollama.
    const providers = await tab(page, 'Proveedores');
    const local = providers.getByRole('region', { name: 'IA local', exact: true });
    const cloud = providers.getByRole('region', { name: 'IA en la nube', exact: true });
    await cloud.getByText(/falta la clave$/).waitFor();
    await expectSpanish(page, 'the Providers tab');
    for (const section of [local, cloud]) {
      await checkOpened(page, button(section, 'Ayuda para configurar'), 'dialog', 'setup help');
    }
    await button(local, 'Añadir Ollama').click();
    await local.locator('.q-ollama__status.is-ready').waitFor();
    await local.getByText('llama3.2:3b ya está en este dispositivo.').waitFor();
    await expectSpanish(page, 'the local form, checked');
    await local.getByRole('combobox', { name: 'Modelo de Ollama' }).selectOption('mistral:7b');
    await button(local, 'Descargar modelo').click();
    await local.getByText('mistral:7b ya está en este dispositivo.').waitFor();
    await expectSpanish(page, 'a model downloaded');
    await local
      .getByRole('combobox', { name: 'Modelo de Ollama' })
      .selectOption('__custom_local_model__');
    await local.getByRole('textbox', { name: 'Nombre del modelo de Ollama' }).waitFor();
    await expectSpanish(page, 'a custom local model');
    await local.getByRole('combobox', { name: 'Modelo de Ollama' }).selectOption('mistral:7b');
    await button(local, 'Probar y guardar').click();
    await local.getByText(/^Comprobado: /).waitFor();
    await expectSpanish(page, 'a local profile saved');

    // A cloud profile being added: the form, the key glossary and a check that fails.
    await button(cloud, 'Añadir proveedor en la nube').click();
    await cloud.getByLabel('Clave de API del proveedor en la nube').waitFor();
    await expectSpanish(page, 'the cloud form');
    await checkOpened(page, button(cloud, 'Más sobre Clave de API'), 'dialog', 'the key glossary');
    await cloud
      .getByRole('combobox', { name: 'Modelo en la nube' })
      .selectOption('__custom_model__');
    await cloud.getByLabel('Nombre del modelo personalizado en la nube').waitFor();
    await expectSpanish(page, 'a custom cloud model');
    await cloud.getByRole('combobox', { name: 'Modelo en la nube' }).selectOption({ index: 1 });
    await cloud.getByLabel('Clave de API del proveedor en la nube').click();
    await page.keyboard.type('sk-e2e-spanish-5e18a0b2c3d4');
    await button(cloud, 'Probar y guardar').click();
    await cloud.locator('.q-provider-form__result.is-failed').waitFor();
    await expectSpanish(page, 'a failed cloud check');
    await button(cloud, 'Cancelar').click();
    await button(cloud, 'Probar').click();
    await cloud.locator('.q-provider-line__result.is-failed').waitFor();
    await expectSpanish(page, 'a cloud line without its key');

    // The request history, one request's sheet, and the question before clearing it.
    const history = await tab(page, 'Historial de solicitudes');
    await history.getByText('hace 5 min', { exact: false }).first().waitFor();
    await expectSpanish(page, 'the request history');
    await checkOpened(
      page,
      history.getByRole('button', { name: /^Ver la solicitud de Chat con IA/ }),
      'dialog',
      'a request sheet',
    );
    await button(history, 'Borrar todo').click();
    const clear = page.getByRole('alertdialog');
    await clear.waitFor();
    await expectSpanish(page, 'the clear question');
    await button(clear, 'Borrar todo').click();
    await history.getByText('Aún no hay nada aquí.').waitFor();
    await expectSpanish(page, 'an empty request history');

    // The changes applied at last.
    await button(main(page), 'Aplicar').click();
    await page.getByText('Guardado.', { exact: true }).waitFor();
    await expectSpanish(page, 'the changes applied');
  });
});
