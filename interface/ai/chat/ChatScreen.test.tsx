import {
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
  RouterProvider,
} from '@tanstack/react-router';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { JournalsProvider } from '../../journal';
import { entry } from '../../journal/testing/fixtures';
import { TooltipProvider } from '../../ui';
import { pressKey, typeText } from '../../ui/quiet-text-testing';
import { fakeAiBridge, type FakeAiBridge } from '../pipeline/testing/fake-ai-bridge';
import { AiPrefsProvider, type RequestLogRecord } from '../prefs';
import { ChatScreen } from './ChatScreen';
import { loadChatSessions } from './sessions-record';

const prefsKey = 'norv.aiPrefs';
const local = { id: 'local-1', kind: 'ollama', model: 'llama3', label: 'Home model' };
const cloud = { id: 'cloud-1', vendor: 'openai', keyMasked: 'sk-…1234', label: 'Work OpenAI' };
const otherCloud = {
  id: 'cloud-2',
  vendor: 'anthropic',
  keyMasked: 'sk-…5678',
  label: 'Home Claude',
};

function storePrefs(chat: Record<string, unknown>) {
  localStorage.setItem(
    prefsKey,
    JSON.stringify({
      setupCompleted: true,
      localProviders: [local],
      cloudProviders: [cloud, otherCloud],
      chat: { defaultScope: 'last30Days', cloudConsentMode: 'perSession', ...chat },
    }),
  );
}

const loggedRequests = () =>
  (JSON.parse(localStorage.getItem(prefsKey)!) as { requests?: RequestLogRecord[] }).requests ?? [];

let bridge: FakeAiBridge;

beforeEach(() => {
  localStorage.clear();
  const today = new Date();
  today.setHours(9, 0, 0, 0);
  localStorage.setItem(
    'norv.entries.v1',
    JSON.stringify([
      entry({ title: 'Harbour', body: '<p>The harbour was calm.</p>', date: today.toISOString() }),
      entry({ title: 'Kept', body: '<p>privateword</p>', private: true }),
      entry({ title: 'Shut', body: '<p>lockedword</p>', locked: true }),
    ]),
  );
  bridge = fakeAiBridge('Tell me more about the harbour.');
  window.quenbyDesktop = {
    version: 1,
    ai: bridge,
    secrets: {
      hasCloudProviderSecret: async (id: string) => id === 'cloud-1' || id === 'cloud-2',
      saveCloudProviderSecret: async () => {},
      getCloudProviderSecret: async () => null,
      removeCloudProviderSecret: async () => {},
    },
  } as never;
});

afterEach(() => {
  delete window.quenbyDesktop;
});

async function renderChat() {
  const root = createRootRoute({
    component: () => (
      <AiPrefsProvider>
        <JournalsProvider>
          <TooltipProvider>
            <ChatScreen />
          </TooltipProvider>
        </JournalsProvider>
      </AiPrefsProvider>
    ),
  });
  const router = createRouter({
    routeTree: root.addChildren([
      createRoute({ getParentRoute: () => root, path: '/chat', component: () => null }),
      createRoute({ getParentRoute: () => root, path: '/settings', component: () => null }),
    ]),
    history: createMemoryHistory({ initialEntries: ['/chat'] }),
  });
  render(<RouterProvider router={router} />);
  await act(() => router.load());
}

async function startChat(profile: RegExp) {
  await renderChat();
  fireEvent.click(await screen.findByRole('button', { name: profile }));
  fireEvent.click(await screen.findByRole('button', { name: 'Start chat' }));
}

function say(text: string) {
  const field = screen.getByRole('textbox', { name: 'Message Tamsel' });
  field.focus();
  typeText(field, text);
  pressKey(field, 'Enter');
}

const tamselSays = (text: string) => screen.findByText(text, { selector: 'p' });

describe('the companion chat', () => {
  it('asks once per chat in perSession mode and sends exactly the text the dialog showed', async () => {
    storePrefs({ cloudConsentMode: 'perSession' });
    await startChat(/Work OpenAI/);
    say('How was the harbour?');

    const dialog = await screen.findByRole('dialog', { name: 'Use cloud for this chat?' });
    const shown = within(dialog).getByTestId('approved-request-text').textContent;
    expect(shown).toContain('The harbour was calm.');
    expect(shown).not.toMatch(/privateword|lockedword/);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Allow for this chat' }));
    await tamselSays('Tell me more about the harbour.');
    expect(bridge.requests).toHaveLength(1);
    expect(bridge.requests[0]!.messages.user).toBe(shown);

    say('It was quiet.');
    await waitFor(() => expect(bridge.requests).toHaveLength(2));
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(loadChatSessions()[0]!.messages).toHaveLength(4));

    const [stored] = loadChatSessions();
    expect(stored).toMatchObject({
      title: 'How was the harbour?',
      provider: { kind: 'cloud', providerId: 'cloud-1', label: 'Work OpenAI' },
      styleLabel: 'Gentle',
      usage: { requestCount: 2 },
    });
    expect(stored!.usage.estimatedTokens).toBeGreaterThan(0);
    expect(loggedRequests()).toHaveLength(2);
  });

  it('asks for every cloud message in everyMessage mode; Cancel sends nothing and keeps the message', async () => {
    storePrefs({ cloudConsentMode: 'everyMessage' });
    await startChat(/Work OpenAI/);
    say('First thought');
    let dialog = await screen.findByRole('dialog', { name: 'Send this to your cloud provider?' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(bridge.tokens).toEqual([]);
    expect(loadChatSessions()[0]!.messages.map((message) => message.text)).toEqual([
      'First thought',
    ]);

    say('Second thought');
    dialog = await screen.findByRole('dialog', { name: 'Send this to your cloud provider?' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Send once' }));
    await tamselSays('Tell me more about the harbour.');
    say('Third thought');
    expect(
      await screen.findByRole('dialog', { name: 'Send this to your cloud provider?' }),
    ).toBeTruthy();
    expect(bridge.requests).toHaveLength(1);
  });

  it('refuses over the monthly limit before any consent, as Tamsel, logging nothing', async () => {
    storePrefs({ cloudConsentMode: 'everyMessage', monthlyTokenLimit: 1 });
    await startChat(/Work OpenAI/);
    say('How was the harbour?');
    await waitFor(() => expect(loadChatSessions()[0]!.messages).toHaveLength(2));
    const [stored] = loadChatSessions();
    expect(stored!.messages[1]!.role).toBe('assistant');
    expect(screen.getByText(stored!.messages[1]!.text)).toBeTruthy();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(bridge.tokens).toEqual([]);
    expect(stored!.usage).toEqual({ estimatedTokens: 0, requestCount: 0 });
    expect(loggedRequests()).toEqual([]);
  });

  it('shows a failed local run as Tamsel, marked, without usage or a log record, and never sends it back as his', async () => {
    storePrefs({});
    bridge.answerWith(async () => {
      throw 'The local model service is not running.';
    });
    await startChat(/Home model/);
    say('Hello');
    await tamselSays('The local model service is not running.');
    const [stored] = loadChatSessions();
    expect(stored!.usage.requestCount).toBe(0);
    expect(loggedRequests()).toEqual([]);

    bridge.answerWith(async () => ({ text: 'Hello again.' }));
    say('Try once more');
    await tamselSays('Hello again.');
    const user = bridge.requests[1]!.messages.user;
    expect(user).toContain('User: Hello\nUser: Try once more\n');
    expect(user).not.toContain('not running');
    expect(
      loadChatSessions()[0]!.messages.map(({ role, failure }) => [role, failure ?? false]),
    ).toEqual([
      ['user', false],
      ['assistant', true],
      ['user', false],
      ['assistant', false],
    ]);
  });

  it('asks again after New chat, for another profile, and in a reopened chat', async () => {
    storePrefs({ cloudConsentMode: 'perSession' });
    await startChat(/Work OpenAI/);
    say('How was the harbour?');
    const asked = () => screen.findByRole('dialog', { name: 'Use cloud for this chat?' });
    fireEvent.click(within(await asked()).getByRole('button', { name: 'Allow for this chat' }));
    await tamselSays('Tell me more about the harbour.');

    for (const profile of [/^Work OpenAI/, /^Home Claude/]) {
      fireEvent.click(screen.getByRole('button', { name: 'New chat' }));
      fireEvent.click(await screen.findByRole('button', { name: 'How was the harbour?' }));
      fireEvent.click(await screen.findByRole('button', { name: profile }));
      say('Still there?');
      fireEvent.click(within(await asked()).getByRole('button', { name: 'Cancel' }));
      await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    }
    expect(bridge.tokens).toHaveLength(1);
  });

  it('keeps a reply out of a chat deleted meanwhile, and out of the next chat', async () => {
    storePrefs({});
    let answer!: () => void;
    bridge.answerWith(
      () => new Promise((resolve) => (answer = () => resolve({ text: 'Too late to matter.' }))),
    );
    await startChat(/Home model/);
    say('Anyone there?');
    await waitFor(() => expect(bridge.requests).toHaveLength(1));
    expect(loadChatSessions()[0]!.messages.map((message) => message.text)).toEqual([
      'Anyone there?',
    ]);

    fireEvent.click(screen.getByRole('button', { name: 'New chat' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Delete Anyone there?' }));
    const ask = await screen.findByRole('alertdialog', { name: 'Delete this AI chat?' });
    fireEvent.click(within(ask).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(loadChatSessions()).toEqual([]));
    fireEvent.click(await screen.findByRole('button', { name: /^Home model/ }));
    fireEvent.click(await screen.findByRole('button', { name: 'Start chat' }));
    await act(async () => answer());

    expect(loadChatSessions()).toEqual([]);
    expect(screen.queryByText('Too late to matter.')).toBeNull();
  });
});

describe('the conversation list', () => {
  const stored = (id: string, title: string, text: string, updatedAt: string) => ({
    id,
    title,
    createdAt: updatedAt,
    updatedAt,
    scope: 'recentEntries',
    usage: { estimatedTokens: 1234, requestCount: 1 },
    messages: [{ id: `m-${id}`, role: 'tamsel', text, createdAt: updatedAt }],
  });

  it('searches message words, renames (not to blanks) and deletes after asking', async () => {
    storePrefs({});
    localStorage.setItem(
      'norv.ai.chatSessions.v1',
      JSON.stringify([
        stored('chat-a', 'Monday', 'The Harbour at dusk', '2026-03-01T10:00:00.000Z'),
        stored('chat-b', 'Tuesday', 'Quiet trains', '2026-03-02T10:00:00.000Z'),
      ]),
    );
    await renderChat();
    const list = screen.getByRole('complementary', { name: 'Conversations' });
    expect(within(list).getAllByText(/1 messages · ~1,234 tokens/)).toHaveLength(2);

    fireEvent.change(within(list).getByRole('searchbox', { name: 'Search chats' }), {
      target: { value: ' harbour ' },
    });
    expect(within(list).queryByText('Tuesday')).toBeNull();
    fireEvent.click(within(list).getByText('Monday'));
    expect(screen.getByText(/Past week · No provider saved/)).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Rename Monday' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Chat title' }), {
      target: { value: '   ' },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Save chat title' }));
    expect(loadChatSessions().map((session) => session.title)).toEqual(['Tuesday', 'Monday']);
    fireEvent.click(screen.getByRole('button', { name: 'Rename Monday' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Chat title' }), {
      target: { value: ' Harbour days ' },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Save chat title' }));
    expect(loadChatSessions().map((session) => session.title)).toEqual(['Harbour days', 'Tuesday']);

    fireEvent.click(screen.getByRole('button', { name: 'Delete chat' }));
    const ask = await screen.findByRole('alertdialog', { name: 'Delete this AI chat?' });
    fireEvent.click(within(ask).getByRole('button', { name: 'Delete' }));
    await waitFor(() =>
      expect(loadChatSessions().map((session) => session.id)).toEqual(['chat-b']),
    );
    expect(screen.getByText('How would you like to chat this time?')).toBeTruthy();
  });

  it('draws the newest chats first and still finds an older one by a word inside it', async () => {
    storePrefs({});
    const hour = (at: number) => new Date(Date.UTC(2026, 2, 1) - at * 3_600_000).toISOString();
    localStorage.setItem(
      'norv.ai.chatSessions.v1',
      JSON.stringify(
        Array.from({ length: 100 }, (_, at) =>
          stored(`chat-${at}`, `Chat ${at}`, at === 90 ? 'A lighthouse' : 'Quiet trains', hour(at)),
        ),
      ),
    );
    await renderChat();
    const list = screen.getByRole('complementary', { name: 'Conversations' });
    const rows = within(list).getAllByRole('listitem');
    expect(rows).toHaveLength(40);
    expect(within(rows[0]!).getByText('Chat 0')).toBeTruthy();
    fireEvent.change(within(list).getByRole('searchbox', { name: 'Search chats' }), {
      target: { value: 'LIGHTHOUSE' },
    });
    expect(within(list).getAllByRole('listitem')).toHaveLength(1);
    expect(within(list).getByText('Chat 90')).toBeTruthy();
  });
});
