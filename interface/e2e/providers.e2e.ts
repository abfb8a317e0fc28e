// Setting up AI providers against the real host: a local profile through the fake Ollama on the
// loopback address, and a cloud profile whose key goes only to the keyring of the private session.
import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import {
  expectNowhere,
  keyringKey,
  recordCommands,
  startProxySink,
  throughProxy,
  vaultValue,
  writeValue,
  type ProxySink,
  type World,
} from './ai-world';
import { startFakeOllama, type FakeOllama } from './fake-ollama';
import { goInApp, openApp, openWorld } from './harness';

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

const connectionPrompt =
  'Connection check. Reply with one short sentence saying the provider is ready. Do not mention journal data.';
const journalWord = 'lighthousekeeper';

interface Prefs {
  localProviders: Array<{ id: string; model: string; label: string }>;
  cloudProviders: Array<{ id: string; keyMasked: string; label: string }>;
  requests: unknown[];
}

async function openSettings(prefs: Record<string, unknown> = {}) {
  // Every request for the internet leaves through the sink, so no real provider is reached.
  sink = await startProxySink();
  world = await openWorld({ env: throughProxy(sink) });
  await writeValue(world, 'norv.aiPrefs', { setupCompleted: true, ...prefs });
  await writeValue(world, 'norv.entries.v1', [
    {
      id: 'e-1',
      date: new Date().toISOString(),
      createdAt: new Date().toISOString(),
      updatedAt: new Date().toISOString(),
      title: 'The lamp',
      body: `<p>A ${journalWord} wrote this.</p>`,
      moodIds: [],
      topicIds: [],
      journalId: 'everyday',
    },
  ]);
  await openApp(world.page, world.host);
  await goInApp(world.page, '/settings');
  await world.page.getByRole('tab', { name: 'Providers', exact: true }).click();
  return world;
}

const section = (page: Page, name: string) => page.getByRole('region', { name, exact: true });
const button = (scope: Page | Locator, name: string) =>
  scope.getByRole('button', { name, exact: true });

describe('local AI setup', () => {
  it('checks Ollama, downloads a model, tests with the fixed prompt and no journal text, and removes the profile', async () => {
    ollama = await startFakeOllama({ models: ['llama3.2:3b'], chat: 'Ready when you are.' });
    const { page } = await openSettings();
    const local = section(page, 'Local AI');
    await button(local, 'Add Ollama').click();

    await local.getByText('Ollama is running with 1 saved model(s).').waitFor();
    const picker = local.getByRole('combobox', { name: 'Ollama model' });
    expect(
      await picker.locator('optgroup[label="Installed in Ollama"] option').allTextContents(),
    ).toEqual(['llama3.2:3b']);
    expect(await picker.locator('optgroup[label="Recommended"] option').allTextContents()).toEqual([
      'Balanced · llama3.1:8b',
      'Steady · mistral:7b',
    ]);
    await local.getByText('llama3.2:3b is already on this device.').waitFor();

    await picker.selectOption('mistral:7b');
    await button(local, 'Download model').click();
    await local.getByText('Model downloaded. You can test and save this local provider.').waitFor();
    expect(ollama.requestsTo('/api/pull').map((request) => request.json)).toEqual([
      { name: 'mistral:7b', stream: false },
    ]);
    // The check ran again: the new model is installed now.
    await local.getByText('mistral:7b is already on this device.').waitFor();
    expect(
      await picker.locator('optgroup[label="Installed in Ollama"] option').allTextContents(),
    ).toEqual(['llama3.2:3b', 'mistral:7b']);

    await button(local, 'Test and save').click();
    await local.locator('.q-provider-line__detail', { hasText: /^Ollama · mistral:7b$/ }).waitFor();
    await local.getByText(/^Connected in \d+(\.\d)? m?s\. No journal text was sent\.$/).waitFor();
    const chats = ollama.requestsTo('/api/chat');
    expect(chats).toHaveLength(1);
    const body = chats[0]!.json as {
      model: string;
      messages: Array<{ role: string; content: string }>;
    };
    expect(body.model).toBe('mistral:7b');
    expect(body.messages[1]!.content).toContain(connectionPrompt);
    expect(body.messages[1]!.content).toContain('No journal context included.');
    expect(chats[0]!.raw).not.toContain(journalWord);

    // The record reaches the vault in the background.
    await expect
      .poll(async () => (await vaultValue<Prefs>(world!, 'norv.aiPrefs'))!.localProviders)
      .toMatchObject([{ model: 'mistral:7b', label: 'Ollama · mistral:7b' }]);
    // A connection check is not a request of the log.
    expect((await vaultValue<Prefs>(world!, 'norv.aiPrefs'))!.requests ?? []).toEqual([]);

    await button(local, 'Remove provider').click();
    await local.getByText(/^No Ollama profile yet\./).waitFor();
    await expect
      .poll(async () => (await vaultValue<Prefs>(world!, 'norv.aiPrefs'))!.localProviders)
      .toEqual([]);
  });

  it('says so calmly when Ollama is closed, and keeps the download off', async () => {
    const { page } = await openSettings();
    const local = section(page, 'Local AI');
    await button(local, 'Add Ollama').click();
    await local.getByText('Ollama is not reachable yet. Open Ollama, then check again.').waitFor();
    await local.getByText('Open Ollama before downloading a model.').waitFor();
    expect(await button(local, 'Download model').isDisabled()).toBe(true);
  });
});

describe('cloud AI setup', () => {
  const key = 'sk-e2e-canary-7c41d9a0b2f35e18';

  it('hands the key to the keyring only, shows its mask, and fails the check calmly with the host sentence', async () => {
    const { page } = await openSettings({
      cloudProviders: [{ id: 'cloud-old', vendor: 'groq', keyMasked: 'gsk…9999', label: 'Groq' }],
    });
    const sent = recordCommands(page);
    const cloud = section(page, 'Cloud AI');
    await cloud.getByText(/^Groq · gsk…9999 · key missing$/).waitFor();

    // Adding a profile: the connection check is held at the page's door until the profile, its
    // mask and its key have been looked at, then let through to fail (nothing leaves this machine).
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route('**/ipc/quenby_run_approved_ai_request', async (route) => {
      await held;
      await route.continue();
    });
    await button(cloud, 'Add cloud provider').click();
    await cloud.getByLabel('Cloud provider API key').click();
    await page.keyboard.type(key);
    await button(cloud, 'Test and save').click();

    const line = cloud.getByText(/^OpenAI · sk-…5e18 · gpt-5\.4-mini · saved locally$/);
    await line.waitFor();
    const cloudProfiles = async () =>
      (await vaultValue<Prefs>(world!, 'norv.aiPrefs'))!.cloudProviders;
    await expect.poll(async () => (await cloudProfiles()).length).toBe(2);
    const added = (await cloudProfiles()).find((profile) => profile.id !== 'cloud-old')!;
    expect(added.keyMasked).toBe('sk-…5e18');
    expect(await keyringKey(added.id)).toBe(key);
    await expectNowhere(world!, key);

    release();
    const failure = cloud.getByText(
      'OpenAI did not answer. Check your connection, saved key, model, and provider account, then try again.',
    );
    await failure.waitFor();
    const run = sent.find((command) => command.command === 'quenby_run_approved_ai_request')!;
    expect(run.body).toContain(connectionPrompt);
    // A new profile whose check failed goes again, and so does its key.
    await line.waitFor({ state: 'detached' });
    await expect.poll(() => keyringKey(added.id)).toBeNull();
    await expect
      .poll(async () => (await cloudProfiles()).map((profile) => profile.id))
      .toEqual(['cloud-old']);
    await page.unroute('**/ipc/quenby_run_approved_ai_request');
    await button(cloud, 'Cancel').click();

    // Editing a profile keeps a newly typed key even when the check fails.
    await button(cloud, 'Edit provider').click();
    await cloud.getByLabel('Cloud provider API key').click();
    await page.keyboard.type(key);
    await button(cloud, 'Test and save').click();
    await cloud.getByText(/^Groq did not answer\./).waitFor();
    expect(await keyringKey('cloud-old')).toBe(key);
    await button(cloud, 'Cancel').click();
    await cloud.getByText(/^Groq · gsk…9999 · saved locally$/).waitFor();
    await expectNowhere(world!, key);
  });
});
