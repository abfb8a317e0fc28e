// Tamsel's nudges on /new against the real host: a local nudge through the fake Ollama, a cloud
// nudge that asks first (nothing reaches the host before "Send once"), and the screens in both
// themes, looked at and checked for what must be on them.
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import {
  recordCommands,
  shot,
  startProxySink,
  throughProxy,
  vaultValue,
  writeValue,
  type ProxySink,
  type World,
} from './ai-world';
import { startFakeOllama, type FakeOllama } from './fake-ollama';
import { goInApp, ipc, openApp, openWorld } from './harness';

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

const local = {
  id: 'local-1',
  kind: 'ollama',
  model: 'llama3.2:3b',
  label: 'Ollama · llama3.2:3b',
};
const cloud = { id: 'cloud-1', vendor: 'openai', keyMasked: 'sk-…d00d', label: 'OpenAI' };
const cloudKey = 'sk-e2e-nudge-0000d00d';
const reply =
  '\u201CWhat felt steady about this morning?\u201D\n\nA second paragraph to leave out.';
const shaped = 'What felt steady about this morning?';

const daysAgo = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString();
function entry(id: string, days: number, body: string, flags: Record<string, boolean> = {}) {
  const at = daysAgo(days);
  return {
    id,
    date: at,
    createdAt: at,
    updatedAt: at,
    title: `Entry ${id}`,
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

// The newest entries hold one private, one locked and one AI-excluded entry, each with a word of
// its own that must never reach a request.
const withheld = ['zanzibarword', 'quokkaword', 'marmaladeword'];
const journal = [
  entry('e-1', 0.1, `Kept to myself: ${withheld[0]}.`, { private: true }),
  entry('e-2', 0.2, 'The harbour was calm and grey.'),
  entry('e-3', 0.3, `Locked away: ${withheld[1]}.`, { locked: true }),
  entry('e-4', 0.4, 'Walked the long way round the harbour.'),
  entry('e-5', 0.5, `Not for the AI: ${withheld[2]}.`, { excludedFromAi: true }),
  entry('e-6', 3, 'Bread rose twice today.'),
  entry('e-7', 9, 'An older quiet evening.'),
];

interface Prefs {
  requests?: Array<{ featureId: string; fullText: string; provider: { kind: string } }>;
}

async function openNew(nudges: Record<string, unknown>, colorScheme: 'light' | 'dark' = 'light') {
  // Every request for the internet leaves through the sink, so no real provider is reached.
  sink = await startProxySink();
  world = await openWorld({ colorScheme, env: throughProxy(sink) });
  await writeValue(world, 'norv.aiPrefs', {
    setupCompleted: true,
    localProviders: [local],
    cloudProviders: [cloud],
    helpers: { nudges: { enabled: true, scope: 'themes', trigger: 'manual', ...nudges } },
  });
  await writeValue(world, 'norv.entries.v1', journal);
  const saved = await ipc(world.host, 'quenby_save_cloud_provider_secret', {
    providerId: cloud.id,
    apiKey: cloudKey,
  });
  expect(saved.status).toBe(200);
  await openApp(world.page, world.host);
  await goInApp(world.page, '/new');
  await world.page.locator('.quenby-editor__text').waitFor();
  return world;
}

const tamsel = (page: Page) => page.getByRole('button', { name: 'Ask Tamsel for a nudge' });
const card = (page: Page) => page.getByRole('status', { name: "Tamsel's nudge" });
const button = (scope: Page | Locator, name: string) =>
  scope.getByRole('button', { name, exact: true });

async function write(page: Page, text: string) {
  await page.locator('.quenby-editor__text').click();
  await page.keyboard.type(text);
}

function runBody(body: string): { featureId: string; messages: { system: string; user: string } } {
  return (
    JSON.parse(body) as {
      request: { featureId: string; messages: { system: string; user: string } };
    }
  ).request;
}

describe('a local nudge', () => {
  it('sends the approved text, and none of the withheld entries, to Ollama only; the card adds it to the entry and the log keeps one record', async () => {
    ollama = await startFakeOllama({ chat: reply });
    const { page } = await openNew({ provider: 'local', providerId: local.id });
    const sent = recordCommands(page);
    await write(page, 'Morning notes.');
    await tamsel(page).click();

    const shown = card(page);
    await shown.getByText(shaped, { exact: true }).waitFor();
    await shown.getByText(`Tamsel · ${local.label}`).waitFor();

    const runs = sent.filter((command) => command.command === 'quenby_run_approved_ai_request');
    expect(runs).toHaveLength(1);
    const approved = runBody(runs[0]!.body).messages.user;
    const chats = ollama.requestsTo('/api/chat');
    expect(chats).toHaveLength(1);
    const messages = (chats[0]!.json as { messages: Array<{ role: string; content: string }> })
      .messages;
    expect(messages.map((message) => message.role)).toEqual(['system', 'user']);
    expect(messages[1]!.content).toBe(approved);
    expect(approved).toContain('Nudge scope: themes.');
    expect(approved).toContain('harbour');
    for (const word of withheld) expect(chats[0]!.raw).not.toContain(word);

    await button(shown, 'Add to entry').click();
    await shown.waitFor({ state: 'detached' });
    await page.locator('.quenby-editor__text p', { hasText: `Tamsel nudge: ${shaped}` }).waitFor();
    await expect
      .poll(async () => JSON.stringify(await vaultValue(world!, 'norv.entryDrafts.v1')))
      .toContain(`Tamsel nudge: ${shaped}`);

    await expect
      .poll(async () => (await vaultValue<Prefs>(world!, 'norv.aiPrefs'))!.requests?.length)
      .toBe(1);
    const prefs = await vaultValue<Prefs>(world!, 'norv.aiPrefs');
    expect(prefs!.requests![0]).toMatchObject({ featureId: 'nudges', provider: { kind: 'local' } });
    expect(prefs!.requests![0]!.fullText.startsWith(`${approved}\n\nResponse:\n`)).toBe(true);
  });
});

describe('a cloud nudge', () => {
  it('asks first: Cancel sends nothing, "Send once" sends the dialog text byte for byte, and a failure shows on the card unlogged', async () => {
    const { page } = await openNew({ provider: 'cloud', providerId: cloud.id, scope: 'excerpts' });
    await write(page, 'The gulls kept their distance from the pier.');
    const sent = recordCommands(page);
    const aiCommands = () =>
      sent.filter((command) =>
        ['quenby_create_ai_approval_token', 'quenby_run_approved_ai_request'].includes(
          command.command,
        ),
      );

    await tamsel(page).click();
    const dialog = page.getByRole('dialog', { name: 'Send this to your cloud provider?' });
    await dialog.waitFor();
    expect(aiCommands()).toEqual([]);
    await button(dialog, 'Cancel').click();
    await dialog.waitFor({ state: 'detached' });
    await page.waitForTimeout(300);
    expect(aiCommands()).toEqual([]);
    expect(await card(page).count()).toBe(0);

    await tamsel(page).click();
    await dialog.waitFor();
    const shownText = await dialog.getByTestId('approved-request-text').textContent();
    expect(shownText).toContain('The gulls kept their distance from the pier.');
    expect(aiCommands()).toEqual([]);
    await button(dialog, 'Send once').click();

    const failure =
      'OpenAI did not answer. Check your connection, saved key, model, and provider account, then try again.';
    await card(page).getByText(failure, { exact: true }).waitFor();
    await card(page).getByText('Tamsel · OpenAI').waitFor();
    const runs = aiCommands().filter(
      (command) => command.command === 'quenby_run_approved_ai_request',
    );
    expect(runs).toHaveLength(1);
    const user = runBody(runs[0]!.body).messages.user;
    expect(Buffer.from(user, 'utf8').equals(Buffer.from(shownText!, 'utf8'))).toBe(true);
    expect(runBody(runs[0]!.body).featureId).toBe('nudges');

    // Nothing is written for a failed nudge; a record would have been sent before the card showed.
    await page.waitForTimeout(500);
    const prefs = await vaultValue<Prefs>(world!, 'norv.aiPrefs');
    expect(prefs!.requests ?? []).toEqual([]);
  });
});

describe.each(['light', 'dark'] as const)('the screens in %s', (theme) => {
  it('shows Tamsel, his popover, the consent dialog, the card and both setup sections and forms', async () => {
    ollama = await startFakeOllama({ models: ['llama3.2:3b'], chat: reply });
    const { page } = await openNew(
      { provider: 'cloud', providerId: cloud.id, scope: 'excerpts' },
      theme,
    );
    expect(await page.evaluate(() => document.documentElement.classList.contains('dark'))).toBe(
      theme === 'dark',
    );
    await write(page, 'A slow start, tea and the radio.');

    // The writing screen: chip, badge and eye in the header; Tamsel at the bottom right.
    const header = page.locator('.quenby-write__header');
    await header.getByRole('button', { name: 'Nudges · Cloud', exact: true }).waitFor();
    await header.getByText('Sends excerpt to OpenAI · asks first').waitFor();
    await header.getByRole('button', { name: 'Hide Tamsel for this entry' }).waitFor();
    // At the window's starting size the header keeps to one row.
    const rowOf = async (name: string) =>
      (await header.getByRole('button', { name, exact: true }).boundingBox())!.y;
    expect(await rowOf('Hide Tamsel for this entry')).toBeLessThan(40);
    expect(await rowOf('Save Entry')).toBeLessThan(40);
    const badge = header.locator('.q-nudge-badge__text');
    expect(await badge.evaluate((text) => text.scrollWidth <= text.clientWidth)).toBe(true);
    const box = (await tamsel(page).boundingBox())!;
    const viewport = page.viewportSize()!;
    expect(box.x + box.width).toBeGreaterThan(viewport.width - 80);
    expect(box.y + box.height).toBeGreaterThan(viewport.height - 80);
    expect(
      await page
        .locator('.q-tamsel__picture')
        .evaluate((img) => (img as HTMLImageElement).naturalWidth),
    ).toBe(760);
    await shot(page, `nudges-writing-${theme}`);

    await header.getByRole('button', { name: 'Nudges · Cloud', exact: true }).click();
    const popover = page.getByRole('dialog', { name: 'Nudge status' });
    await popover.getByText('On · Only when asked · Cloud · Moments').waitFor();
    await popover.getByRole('link', { name: 'Manage nudges in Settings →' }).waitFor();
    await shot(page, `nudges-popover-${theme}`);
    await page.keyboard.press('Escape');
    await popover.waitFor({ state: 'detached' });

    await tamsel(page).click();
    const dialog = page.getByRole('dialog', { name: 'Send this to your cloud provider?' });
    await dialog
      .getByTestId('approved-request-text')
      .getByText(/A slow start, tea and the radio\./)
      .waitFor();
    expect(await button(dialog, 'Use local instead').isEnabled()).toBe(true);
    await shot(page, `nudges-consent-${theme}`);

    // "Use local instead" runs the same text with the local profile, through the fake Ollama.
    await button(dialog, 'Use local instead').click();
    await card(page).getByText(shaped, { exact: true }).waitFor();
    await card(page).getByText(`Tamsel · ${local.label}`).waitFor();
    expect(ollama.requestsTo('/api/chat')).toHaveLength(1);
    await shot(page, `nudges-card-${theme}`);

    await goInApp(page, '/settings');
    await page.getByRole('tab', { name: 'Providers', exact: true }).click();
    const providers = page.getByRole('tabpanel', { name: 'Providers' });
    await providers.scrollIntoViewIfNeeded();
    const localSection = providers.getByRole('region', { name: 'Local AI', exact: true });
    const cloudSection = providers.getByRole('region', { name: 'Cloud AI', exact: true });
    await localSection.locator('.q-provider-line__label', { hasText: local.label }).waitFor();
    await cloudSection.getByText(/^OpenAI · sk-…d00d · saved locally$/).waitFor();
    await shots(providers, `providers-sections-${theme}`);

    await button(localSection, 'Add Ollama').click();
    await localSection.getByText('Ollama is running with 1 saved model(s).').waitFor();
    await localSection.getByText('llama3.2:3b is already on this device.').waitFor();
    await shots(localSection, `providers-local-form-${theme}`);
    await button(localSection, 'Cancel').click();

    await button(cloudSection, 'Add cloud provider').click();
    await cloudSection.getByRole('button', { name: 'OpenAI', pressed: true }).waitFor();
    await cloudSection.getByText('Paste API key (stays on this device)').waitFor();
    await cloudSection
      .getByText(/^gpt-5\.4-mini · Good default for everyday reflection\.$/)
      .waitFor();
    await shots(cloudSection, `providers-cloud-form-${theme}`);
  });
});

const shotDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '../test-results/screens');

/** A picture of one part of the screen. */
async function shots(part: Locator, name: string) {
  await mkdir(shotDir, { recursive: true });
  await part.page().waitForTimeout(250);
  await part.screenshot({ path: path.join(shotDir, `${name}.png`), animations: 'disabled' });
}
