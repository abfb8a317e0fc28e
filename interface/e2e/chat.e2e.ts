// Talking with Tamsel on /chat against the real host: a local chat through the fake Ollama, cloud
// chats that ask per chat and per message (the host's way out to the provider goes through a
// proxy of the test's own, which answers nothing), the monthly comfort limit, the browser-AI
// Markdown file, and the screens in both themes.
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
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

const local = { id: 'local-1', kind: 'ollama', model: 'llama3.2:3b', label: 'Home model' };
const cloud = { id: 'cloud-1', vendor: 'openai', keyMasked: 'sk-…c4a7', label: 'Work OpenAI' };
const cloudKey = 'sk-e2e-chat-0000c4a7';
const reply = 'The harbour sounds like a steady place to come back to.';
const cloudFailure =
  'OpenAI did not answer. Check your connection, saved key, model, and provider account, then try again.';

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

// A private, a locked (not private) and an AI-excluded entry among the newest, each with a word
// of its own that must never leave in a request or a file.
const withheld = ['zanzibarword', 'quokkaword', 'marmaladeword'];
const journal = [
  entry('e-1', 0.1, 'Kept', `Kept to myself: ${withheld[0]} harbour.`, { private: true }),
  entry('e-2', 0.2, 'Grey water', 'The harbour was calm and grey.'),
  entry('e-3', 0.3, 'Shut', `Locked away: ${withheld[1]} harbour.`, { locked: true }),
  entry('e-4', 0.4, 'Long way', 'Walked the long way round the harbour.'),
  entry('e-5', 0.5, 'Not for AI', `Not for the AI: ${withheld[2]} harbour.`, {
    excludedFromAi: true,
  }),
  entry('e-6', 3, 'Bread', 'Bread rose twice today.'),
];

interface LogRecord {
  featureId: string;
  fullText: string;
  provider: { kind: string };
  contextBudget?: { estimatedTokens: number };
}
interface StoredChat {
  id: string;
  title: string;
  provider?: { kind: string; providerId: string };
  styleLabel?: string;
  usage: { estimatedTokens: number; requestCount: number };
  messages: Array<{ role: string; text: string }>;
}

async function openChat(chat: Record<string, unknown>, options: { cloud?: boolean } = {}) {
  // Every request for the internet leaves through the sink, so no real provider is reached.
  sink = await startProxySink();
  world = await openWorld({
    env: throughProxy(sink),
  });
  await writeValue(world, 'norv.aiPrefs', {
    setupCompleted: true,
    localProviders: [local],
    cloudProviders: options.cloud ? [cloud] : [],
    chat: { defaultScope: 'last30Days', cloudConsentMode: 'perSession', ...chat },
  });
  await writeValue(world, 'norv.entries.v1', journal);
  if (options.cloud) {
    const saved = await ipc(world.host, 'quenby_save_cloud_provider_secret', {
      providerId: cloud.id,
      apiKey: cloudKey,
    });
    expect(saved.status).toBe(200);
  }
  await enterChat(world.page);
  return world;
}

async function enterChat(page: Page) {
  await openApp(page, world!.host);
  await goInApp(page, '/chat');
  await page.getByRole('heading', { name: 'Conversations' }).waitFor();
}

/** Prefs written while the app runs take effect at its next start. */
async function restartWithChat(chat: Record<string, unknown>) {
  await writeValue(world!, 'norv.aiPrefs', {
    setupCompleted: true,
    localProviders: [local],
    cloudProviders: [cloud],
    chat: { defaultScope: 'last30Days', ...chat },
  });
  await enterChat(world!.page);
}

const button = (scope: Page | Locator, name: string) =>
  scope.getByRole('button', { name, exact: true });

async function startWith(page: Page, profile: string, style?: string) {
  await page.getByRole('button', { name: new RegExp(`^${profile}`) }).click();
  await page.getByRole('heading', { name: 'How should Tamsel show up?' }).waitFor();
  if (style) await page.getByRole('button', { name: new RegExp(`^${style}`) }).click();
  await button(page, 'Start chat').click();
  await page.getByText("What's on your mind?").waitFor();
}

async function say(page: Page, text: string) {
  await page.getByRole('textbox', { name: 'Message Tamsel' }).click();
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

const tamselSaid = (page: Page, text: string) =>
  page.locator('.q-chat-message--assistant p', { hasText: text });

function runBody(body: string) {
  return (
    JSON.parse(body) as {
      request: { featureId: string; messages: { system: string; user: string } };
    }
  ).request;
}

const aiCommands = (sent: ReturnType<typeof recordCommands>) =>
  sent.filter((command) =>
    ['quenby_create_ai_approval_token', 'quenby_run_approved_ai_request'].includes(command.command),
  );
const runs = (sent: ReturnType<typeof recordCommands>) =>
  sent.filter((command) => command.command === 'quenby_run_approved_ai_request');

const logOf = async () =>
  (await vaultValue<{ requests?: LogRecord[] }>(world!, 'norv.aiPrefs'))?.requests ?? [];
const chatsOf = async () =>
  (await vaultValue<StoredChat[]>(world!, 'norv.ai.chatSessions.v1')) ?? [];

/** The screen as it is, in the light theme and the dark one. */
async function shotBoth(page: Page, name: string) {
  for (const theme of ['light', 'dark'] as const) {
    await page.evaluate((dark) => {
      document.documentElement.classList.toggle('dark', dark);
      document.documentElement.style.colorScheme = dark ? 'dark' : 'light';
    }, theme === 'dark');
    await shot(page, `chat-${name}-${theme}`);
  }
  await page.evaluate(() => {
    document.documentElement.classList.remove('dark');
    document.documentElement.style.colorScheme = 'light';
  });
}

describe('a local chat', () => {
  it('sends the approved text and none of the withheld entries to Ollama, keeps the chat across a restart, and hands chosen entries over as Markdown', async () => {
    ollama = await startFakeOllama({ chat: reply });
    const { page } = await openChat({});
    const sent = recordCommands(page);

    await page.getByText('No past chats yet.').waitFor();
    await page.getByText('Only Local is ready.').waitFor();
    // The preview leaves out the private, locked and excluded entries.
    const context = page.getByRole('region', { name: 'Chat context' });
    await context
      .getByText(/\. 3 private, locked, or AI-excluded entries are left out\.$/)
      .waitFor();
    expect(await context.locator('dd').allTextContents()).toEqual(['3', '1']);
    await shotBoth(page, 'start-panel');

    await page.getByRole('button', { name: /^Home model/ }).click();
    await page.getByText('Provider: Home model').waitFor();
    await page.getByRole('button', { name: /^Curious/ }).click();
    await page.getByRole('heading', { name: 'Curious prompt' }).waitFor();
    await shotBoth(page, 'style-chooser');
    await button(page, 'Start chat').click();
    await page.getByText('Chatting with Tamsel · Home model').waitFor();
    await page.getByText('3 entries · 1 journal').waitFor();

    await say(page, 'How has the harbour felt lately?');
    await tamselSaid(page, reply).waitFor();
    const first = runs(sent);
    expect(first).toHaveLength(1);
    const request = runBody(first[0]!.body);
    expect(request.featureId).toBe('chat');
    const chats = ollama.requestsTo('/api/chat');
    expect(chats).toHaveLength(1);
    const messages = (chats[0]!.json as { messages: Array<{ role: string; content: string }> })
      .messages;
    expect(messages).toEqual([
      { role: 'system', content: request.messages.system },
      { role: 'user', content: request.messages.user },
    ]);
    expect(request.messages.system).toContain('You are Tamsel');
    // The chat settings' preset and the chosen style, one line each.
    expect(request.messages.user).toMatch(
      /\nReflection style: Reply like a thoughtful journaling companion\..*\nAsk thoughtful, open questions\./,
    );
    expect(request.messages.user).toContain('Walked the long way round the harbour.');
    for (const word of withheld) expect(chats[0]!.raw).not.toContain(word);

    await say(page, 'And the bread?');
    await expect.poll(() => tamselSaid(page, reply).count()).toBe(2);
    await page.getByText(/^~[\d,]+ tokens · 2 sent$/).waitFor();
    expect(ollama.requestsTo('/api/chat')).toHaveLength(2);
    for (const chat of ollama.requestsTo('/api/chat')) {
      for (const word of withheld) expect(chat.raw).not.toContain(word);
    }
    await shotBoth(page, 'conversation');

    // One log record per answer; the month's chat usage is what the two requests estimated.
    await expect.poll(async () => (await logOf()).length).toBe(2);
    const log = await logOf();
    expect(log.every((record) => record.featureId === 'chat')).toBe(true);
    const tokens = log.map((record) => record.contextBudget!.estimatedTokens);
    expect(Math.min(...tokens)).toBeGreaterThan(0);
    await expect.poll(async () => (await chatsOf())[0]?.messages.length).toBe(4);
    const [stored] = await chatsOf();
    expect(stored).toMatchObject({
      title: 'How has the harbour felt lately?',
      provider: { kind: 'local', providerId: local.id },
      styleLabel: 'Curious',
      usage: { requestCount: 2, estimatedTokens: tokens[0]! + tokens[1]! },
    });

    // After a restart the chat is in the list and opens without choosing an AI.
    await world!.restartHost();
    await enterChat(page);
    await button(page, 'How has the harbour felt lately?').click();
    const session = page.getByRole('region', { name: 'How has the harbour felt lately?' });
    await session.getByText('And the bread?').waitFor();
    await session.getByText(/ · Past month · Home model · ~[\d,]+ tokens$/).waitFor();
    await session
      .getByText('Choose a provider only if you want to continue this conversation.')
      .waitFor();
    expect(await session.locator('.q-chat-message--assistant').count()).toBe(2);
    await shotBoth(page, 'lobby');

    // The browser-AI card hands the chosen entries over as a file; nothing is sent.
    await button(page, 'New chat').click();
    const card = page.getByRole('region', {
      name: 'Prefer Gemini, Claude, or ChatGPT in your browser?',
    });
    await card.getByText('6 journal entries are available.').waitFor();
    await button(card, 'Use browser AI instead').click();
    const dialog = page.getByRole('dialog', { name: 'Export for browser AI' });
    await dialog.getByRole('button', { name: /^All eligible/ }).click();
    const preview = dialog.getByRole('region', { name: 'Export preview' });
    await preview.getByText('3 selected').waitFor();
    await preview
      .getByText('All eligible entries. Private, locked, and AI-excluded entries stay out.')
      .waitFor();
    expect(
      await preview
        .getByRole('list', { name: 'Entries' })
        .locator('li span:first-child')
        .allTextContents(),
    ).toEqual(['Grey water', 'Long way', 'Bread']);
    await shotBoth(page, 'export-dialog');
    const downloading = page.waitForEvent('download');
    await button(dialog, 'Download Markdown').click();
    const download = await downloading;
    expect(download.suggestedFilename()).toMatch(/^quenby-journal-for-ai-\d{4}-\d{2}-\d{2}\.md$/);
    const saved = path.join(tmpdir(), `chat-e2e-${Date.now()}.md`);
    await download.saveAs(saved);
    const markdown = await readFile(saved, 'utf8');
    await dialog.waitFor({ state: 'detached' });
    await card.getByText('Markdown ready: 3 entries included.').waitFor();

    expect(markdown.startsWith('# Quenby Journal Context\n')).toBe(true);
    expect(markdown).toContain('- Quenby did not send this file anywhere.');
    expect(markdown).toContain('- Private, locked, and AI-excluded entries were left out.');
    expect(markdown).toContain('- Scope: All eligible entries');
    expect(markdown).toContain('- Entries included: 3');
    expect(markdown).toContain('- Entries excluded for privacy: 3');
    const headings = [...markdown.matchAll(/^### (\d)\. .+ - (.+)$/gm)].map((m) => m[2]);
    expect(headings).toEqual(['Bread', 'Long way', 'Grey water']);
    for (const word of withheld) expect(markdown).not.toContain(word);
    expect(aiCommands(sent).length).toBe(4);
  });
});

describe('a cloud chat', () => {
  it('asks once per chat or before every message, sends the dialog text byte for byte, sends nothing on Cancel, and stops at the comfort limit without asking', async () => {
    const { page } = await openChat({ cloudConsentMode: 'perSession' }, { cloud: true });
    let sent = recordCommands(page);
    await page.getByText('Work OpenAI').waitFor();
    await startWith(page, 'Work OpenAI');

    await say(page, 'Is the harbour still on my mind?');
    const perChat = page.getByRole('dialog', { name: 'Use cloud for this chat?' });
    await perChat.waitFor();
    expect(aiCommands(sent)).toEqual([]);
    const shown = await perChat.getByTestId('approved-request-text').textContent();
    expect(shown).toContain('The harbour was calm and grey.');
    for (const word of withheld) expect(shown).not.toContain(word);
    await shotBoth(page, 'consent-dialog');
    await button(perChat, 'Allow for this chat').click();
    // The provider is out of reach: the failure is Tamsel's reply and nothing is logged.
    await tamselSaid(page, cloudFailure).waitFor();
    expect(runs(sent)).toHaveLength(1);
    const user = runBody(runs(sent)[0]!.body).messages.user;
    expect(Buffer.from(user, 'utf8').equals(Buffer.from(shown!, 'utf8'))).toBe(true);
    expect(sink!.lines[0]).toBe('CONNECT api.openai.com:443 HTTP/1.1');

    // The chat is allowed now: the next message goes without a dialog.
    await say(page, 'Tell me anyway.');
    await expect.poll(() => tamselSaid(page, cloudFailure).count()).toBe(2);
    expect(runs(sent)).toHaveLength(2);
    expect(await perChat.count()).toBe(0);
    expect(await logOf()).toEqual([]);
    await expect.poll(async () => (await chatsOf())[0]?.messages.length).toBe(4);
    expect((await chatsOf())[0]!.usage).toEqual({ estimatedTokens: 0, requestCount: 0 });

    // Before every message: Cancel sends nothing and leaves the message unanswered.
    await restartWithChat({ cloudConsentMode: 'everyMessage' });
    sent = recordCommands(page);
    await startWith(page, 'Work OpenAI');
    const once = page.getByRole('dialog', { name: 'Send this to your cloud provider?' });
    await say(page, 'First thought.');
    await once.waitFor();
    await button(once, 'Cancel').click();
    await once.waitFor({ state: 'detached' });
    await page.waitForTimeout(300);
    expect(aiCommands(sent)).toEqual([]);
    await page.locator('.q-chat-message--user p', { hasText: 'First thought.' }).waitFor();
    expect(await page.locator('.q-chat-message--assistant').count()).toBe(0);

    await say(page, 'Second thought.');
    await once.waitFor();
    const second = await once.getByTestId('approved-request-text').textContent();
    await button(once, 'Send once').click();
    await tamselSaid(page, cloudFailure).waitFor();
    expect(runs(sent)).toHaveLength(1);
    const secondUser = runBody(runs(sent)[0]!.body).messages.user;
    expect(Buffer.from(secondUser, 'utf8').equals(Buffer.from(second!, 'utf8'))).toBe(true);
    await say(page, 'Third thought.');
    await once.waitFor();
    await button(once, 'Cancel').click();
    expect(runs(sent)).toHaveLength(1);

    // Over the monthly comfort limit: Tamsel says so and no dialog opens.
    await restartWithChat({ cloudConsentMode: 'everyMessage', monthlyTokenLimit: 1 });
    sent = recordCommands(page);
    await startWith(page, 'Work OpenAI');
    await say(page, 'One more?');
    await tamselSaid(
      page,
      'This chat would pass your monthly comfort limit. Nothing was sent.',
    ).waitFor();
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(aiCommands(sent)).toEqual([]);
  });
});

describe("a chat's allowance and its storage", () => {
  const other = { id: 'cloud-2', vendor: 'anthropic', keyMasked: 'sk-…9b1e', label: 'Home Claude' };
  const otherKey = 'sk-e2e-chat-00009b1e';

  /** A new user's world with a local and two cloud profiles whose keys are in the keyring. */
  async function openTwoClouds(chat: Record<string, unknown> = {}) {
    sink = await startProxySink();
    world = await openWorld({ env: throughProxy(sink) });
    await writeValue(world, 'norv.aiPrefs', {
      setupCompleted: true,
      localProviders: [local],
      cloudProviders: [cloud, other],
      chat: { defaultScope: 'last30Days', cloudConsentMode: 'perSession', ...chat },
    });
    await writeValue(world, 'norv.entries.v1', journal);
    for (const [providerId, apiKey] of [
      [cloud.id, cloudKey],
      [other.id, otherKey],
    ]) {
      const saved = await ipc(world.host, 'quenby_save_cloud_provider_secret', {
        providerId,
        apiKey,
      });
      expect(saved.status).toBe(200);
    }
    await enterChat(world.page);
    return world;
  }

  /** Back to the lobby, the stored chat opened again, and `profile` picked to continue it. */
  async function reopenWith(page: Page, title: string, profile: string) {
    await button(page, 'New chat').click();
    await button(page, title).click();
    const session = page.getByRole('region', { name: title });
    await session.getByRole('button', { name: new RegExp(`^${profile}`) }).click();
    await page.getByRole('textbox', { name: 'Message Tamsel' }).waitFor();
  }

  const localDay = (daysBack: number) => {
    const day = new Date(Date.now() - daysBack * 86_400_000);
    const pad = (value: number) => String(value).padStart(2, '0');
    return `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
  };

  it('asks again after New chat in a reopened chat, for the same profile and for another, and keeps a reopened chat to its dates', async () => {
    const { page } = await openTwoClouds();
    const perChat = page.getByRole('dialog', { name: 'Use cloud for this chat?' });

    // A chat over three days that hold only the bread entry.
    const [from, to] = [localDay(4), localDay(2)];
    await page.getByRole('combobox', { name: 'Choose journal context' }).selectOption('dateRange');
    await page.getByRole('textbox', { name: 'Start date' }).fill(from);
    await page.getByRole('textbox', { name: 'End date' }).fill(to);
    await startWith(page, 'Work OpenAI');
    await say(page, 'What did I bake?');
    await perChat.waitFor();
    const first = await perChat.getByTestId('approved-request-text').textContent();
    expect(first).toContain(`Selected dates: ${from} to ${to}.`);
    expect(first).toContain('Bread rose twice today.');
    await button(perChat, 'Allow for this chat').click();
    await tamselSaid(page, cloudFailure).waitFor();
    expect((await chatsOf())[0]).toMatchObject({ scope: 'dateRange', dateRange: { from, to } });

    // Reopened with the same profile: the allowance ended with New chat.
    let sent = recordCommands(page);
    await reopenWith(page, 'What did I bake?', 'Work OpenAI');
    await page.getByText(`${from} to ${to}`, { exact: true }).waitFor();
    await say(page, 'And the harbour?');
    await perChat.waitFor();
    expect(aiCommands(sent)).toEqual([]);
    const again = await perChat.getByTestId('approved-request-text').textContent();
    expect(again).toContain(`Selected dates: ${from} to ${to}.`);
    expect(again).toContain('Bread rose twice today.');
    // The harbour entries lie outside the chosen days, however well they match.
    expect(again).not.toContain('harbour was calm');
    expect(again).not.toContain('long way round');
    await button(perChat, 'Allow for this chat').click();
    await expect.poll(() => tamselSaid(page, cloudFailure).count()).toBe(2);
    expect(runs(sent)).toHaveLength(1);
    const user = runBody(runs(sent)[0]!.body).messages.user;
    expect(Buffer.from(user, 'utf8').equals(Buffer.from(again!, 'utf8'))).toBe(true);

    // Reopened with the other vendor's profile: asked again, nothing handed over meanwhile.
    sent = recordCommands(page);
    await reopenWith(page, 'What did I bake?', 'Home Claude');
    await say(page, 'Anything else?');
    await perChat.waitFor();
    await perChat.getByText('Home Claude').waitFor();
    await page.waitForTimeout(300);
    expect(aiCommands(sent)).toEqual([]);
    await button(perChat, 'Cancel').click();
    await perChat.waitFor({ state: 'detached' });
    expect(aiCommands(sent)).toEqual([]);
  });

  it('keeps a chat deleted while its reply was on its way deleted, and a message sent just before the window closed', async () => {
    ollama = await startFakeOllama({ chat: reply });
    const { page } = await openTwoClouds();
    // The local request is held on its way to the host until the test lets it go.
    let release!: () => void;
    const released = new Promise<void>((resolve) => (release = resolve));
    await page.route('**/ipc/quenby_run_approved_ai_request', async (route) => {
      await released;
      await route.continue();
    });
    await startWith(page, 'Home model');
    await say(page, 'Is anyone listening?');
    await expect.poll(async () => (await chatsOf()).length).toBe(1);

    await button(page, 'New chat').click();
    await button(page, 'Delete Is anyone listening?').click();
    const ask = page.getByRole('alertdialog', { name: 'Delete this AI chat?' });
    await button(ask, 'Delete').click();
    await page.getByText('No past chats yet.').waitFor();
    // A new chat, while the deleted one's request is still on its way.
    await page.getByRole('button', { name: /^Home model/ }).click();
    await button(page, 'Start chat').click();
    release();
    await expect.poll(() => ollama!.requestsTo('/api/chat').length).toBe(1);
    // The reply went to no chat: not the deleted one, not the one now open.
    await page.getByText("What's on your mind?").waitFor();
    await page.waitForTimeout(500);
    expect(await tamselSaid(page, reply).count()).toBe(0);
    expect(await chatsOf()).toEqual([]);
    await page.unroute('**/ipc/quenby_run_approved_ai_request');

    await world!.restartHost();
    await enterChat(page);
    await page.getByText('No past chats yet.').waitFor();

    // A message sent, and the window closed 0.3 s later, before any reply.
    await page.route('**/ipc/quenby_run_approved_ai_request', () => {});
    await startWith(page, 'Home model');
    await say(page, 'Written just before closing.');
    await page.waitForTimeout(300);
    await page.close();
    await world!.restartHost();
    const next = await world!.context.newPage();
    await openApp(next, world!.host);
    await goInApp(next, '/chat');
    await button(next, 'Written just before closing.').first().click();
    await next
      .getByRole('region', { name: 'Written just before closing.' })
      .locator('p', { hasText: 'Written just before closing.' })
      .waitFor();
  });
});
