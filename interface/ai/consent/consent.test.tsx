import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { buildDraft, type AiRequestDraft, type ContextEntry } from '../context';
import { fakeAiBridge, type FakeAiBridge } from '../pipeline/testing/fake-ai-bridge';
import {
  AiPrefsProvider,
  useAiPrefs,
  type AiPrefsStore,
  type KnownCloudProviderProfile,
  type LocalProviderProfile,
  type ResolvedProvider,
} from '../prefs';
import { ConsentDialog } from './ConsentDialog';
import {
  useAiRequestRunner,
  type AiRequestOptions,
  type AiRequestOutcome,
} from './use-ai-request-runner';

const now = new Date('2026-03-10T12:00:00.000Z');
const local: LocalProviderProfile = {
  id: 'local-1',
  kind: 'ollama',
  model: 'llama3',
  label: 'Ollama · llama3',
};
const cloud: KnownCloudProviderProfile = {
  id: 'cloud-1',
  vendor: 'openai',
  keyMasked: 'sk-…1234',
  model: 'gpt-5.4-mini',
  label: 'OpenAI',
};
const cloudProvider: ResolvedProvider = { kind: 'cloud', entry: cloud };

function contextEntry(id: string, fields: Partial<ContextEntry> = {}): ContextEntry {
  return {
    id,
    title: `Entry ${id}`,
    body: `The tide ${id} `.repeat(40).trim(),
    createdAt: '2026-03-09T08:00:00.000Z',
    journalId: 'everyday',
    tags: ['rest'],
    private: false,
    locked: false,
    excludedFromAi: false,
    ...fields,
  };
}

// Three entries that can be used (one shortened, one left out for the budget), one private.
function cloudDraft(): AiRequestDraft {
  return buildDraft({
    permission: { featureId: 'chat', mode: 'cloudWithConfirmation' },
    prompt: 'Chat scope: Past month.\nUser message: How was the tide?',
    queryText: 'tide',
    entries: [
      contextEntry('a'),
      contextEntry('b'),
      contextEntry('c'),
      contextEntry('d', { private: true }),
    ],
    providerLabel: cloud.label,
    policy: { maxEntries: 2, maxCharactersPerEntry: 300 },
    now,
  });
}

const approvedTextBox = () => screen.getByTestId('approved-request-text');

describe('ConsentDialog', () => {
  it.each([
    [
      'single',
      'Send this to your cloud provider?',
      'AI is not reading your journal in the background. Only the text below will be sent if you approve this request.',
      'Included 2 of 3 eligible entries. 1 more stayed out to keep the request small. 2 entries were shortened into excerpts. Only the text below will be sent.',
      'Send once',
    ],
    [
      'session',
      'Use cloud for this chat?',
      'AI is not reading your journal in the background. If you approve, Tamsel can keep using your selected chat context with this provider until you start a new chat.',
      'Included 2 of 3 eligible entries. 1 more stayed out to keep the request small. 2 entries were shortened into excerpts. Future messages in this chat will use the same provider and current context setting without asking again.',
      'Allow for this chat',
    ],
  ] as const)('in %s mode says what will be sent', (mode, title, description, summary, confirm) => {
    const draft = cloudDraft();
    render(
      <ConsentDialog draft={draft} open mode={mode} onCancel={() => {}} onConfirm={() => {}} />,
    );
    const dialog = screen.getByRole('dialog', { name: title });
    expect(within(dialog).getByText(description)).toBeTruthy();
    const tiles = [...dialog.querySelectorAll('.q-consent__tile')].map((tile) => tile.textContent);
    expect(tiles).toEqual([
      'ProviderOpenAI',
      'Context2 items',
      `Estimate~${draft.contextBudget.estimatedTokens} tokens`,
      'Excluded1 item',
    ]);
    expect(within(dialog).getByText(summary)).toBeTruthy();
    expect(
      within(dialog).getByText(
        'Private entries are excluded from AI. AI context is limited to the most relevant excerpts to save tokens. Cloud requests require confirmation first.',
      ),
    ).toBeTruthy();
    // The text box keeps every line break of the approved text.
    expect(approvedTextBox().tagName).toBe('PRE');
    expect(approvedTextBox().textContent).toContain(
      'Prompt:\nChat scope: Past month.\nUser message: How was the tide?\n\nContext selection:\n',
    );
    expect(within(dialog).getByRole('button', { name: confirm })).toBeTruthy();
    expect(
      (within(dialog).getByRole('button', { name: 'Use local instead' }) as HTMLButtonElement)
        .disabled,
    ).toBe(true);
  });
});

// A screen that sends one draft through the runner, as nudges and chat do.
let outcomes: AiRequestOutcome[] = [];
// Every store value the screen was drawn with, newest last.
const stores: AiPrefsStore[] = [];
const store = () => stores.at(-1)!;

function Screen({
  bridge,
  draft,
  options,
}: {
  bridge: FakeAiBridge;
  draft: () => AiRequestDraft;
  options?: AiRequestOptions;
}) {
  const prefs = useAiPrefs();
  stores.push(prefs);
  const runner = useAiRequestRunner({ bridge });
  return (
    <>
      <button
        type="button"
        disabled={!prefs.ready}
        onClick={() =>
          void runner
            .request(draft(), cloudProvider, options)
            .then((outcome) => outcomes.push(outcome))
        }
      >
        Ask
      </button>
      <span>{runner.busy ? 'busy' : 'idle'}</span>
      <ConsentDialog {...runner.consentDialog} />
    </>
  );
}

async function open(bridge: FakeAiBridge, options?: AiRequestOptions, withLocal = true) {
  localStorage.setItem(
    'norv.aiPrefs',
    JSON.stringify({ localProviders: withLocal ? [local] : [], cloudProviders: [cloud] }),
  );
  render(
    <AiPrefsProvider>
      <Screen bridge={bridge} draft={cloudDraft} options={options} />
    </AiPrefsProvider>,
  );
  const ask = screen.getByRole('button', { name: 'Ask' }) as HTMLButtonElement;
  await waitFor(() => expect(ask.disabled).toBe(false));
  fireEvent.click(ask);
}

beforeEach(() => {
  localStorage.clear();
  outcomes = [];
  stores.length = 0;
});

describe('sending through the consent dialog', () => {
  it('sends nothing while waiting, then exactly the text the dialog showed, once, and logs it', async () => {
    const bridge = fakeAiBridge('Maybe the tide felt like company.');
    await open(bridge);
    const shown = (await screen.findByTestId('approved-request-text')).textContent!;
    expect(bridge.tokens).toEqual([]);
    expect(bridge.requests).toEqual([]);
    // Asking again while the question is open does nothing.
    fireEvent.click(screen.getByRole('button', { name: 'Ask', hidden: true }));

    fireEvent.click(screen.getByRole('button', { name: 'Send once' }));
    await waitFor(() => expect(outcomes).toHaveLength(2));
    expect(outcomes[0]).toEqual({ status: 'busy' });
    expect(outcomes[1]).toMatchObject({ status: 'answered', consent: 'sent-once' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(bridge.requests).toHaveLength(1);
    expect(bridge.requests[0]!.messages.user).toBe(shown);
    expect(bridge.tokens).toEqual([
      { requestId: bridge.requests[0]!.id, token: 'token-1', spent: true },
    ]);
    expect(store().prefs.requests).toHaveLength(1);
    expect(store().prefs.requests[0]!.fullText).toBe(
      `${shown}\n\nResponse:\nMaybe the tide felt like company.`,
    );
  });

  it.each([
    ['Cancel', () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
    ['the close button', () => fireEvent.click(screen.getByRole('button', { name: 'Close' }))],
    ['Escape', () => fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' })],
  ])('sends nothing after %s', async (_name, dismiss) => {
    const bridge = fakeAiBridge();
    await open(bridge);
    await screen.findByRole('dialog');
    act(dismiss);
    await waitFor(() => expect(outcomes).toEqual([{ status: 'cancelled' }]));
    expect(bridge.tokens).toEqual([]);
    expect(bridge.requests).toEqual([]);
    expect(store().prefs.requests).toEqual([]);
  });

  it('uses local instead: a new request of its own, the same text, to the first local profile', async () => {
    const bridge = fakeAiBridge();
    await open(bridge);
    const shown = (await screen.findByTestId('approved-request-text')).textContent!;
    fireEvent.click(screen.getByRole('button', { name: 'Use local instead' }));
    await waitFor(() => expect(outcomes).toHaveLength(1));
    const [request] = bridge.requests;
    expect(request!.provider).toEqual({
      kind: 'local',
      id: 'local-1',
      label: 'Ollama · llama3',
      model: 'llama3',
    });
    expect(request!.messages.user).toBe(shown);
    expect(outcomes[0]).toMatchObject({
      status: 'answered',
      consent: 'used-local',
      draft: { id: request!.id },
    });
    expect(bridge.tokens.map((token) => token.requestId)).toEqual([request!.id]);
    expect(store().prefs.requests[0]!.provider).toEqual({
      kind: 'local',
      label: 'Ollama · llama3',
    });
  });

  it('allows a whole chat in session mode, after which the chat sends without asking', async () => {
    const bridge = fakeAiBridge();
    await open(bridge, { consentMode: 'session' });
    fireEvent.click(await screen.findByRole('button', { name: 'Allow for this chat' }));
    await waitFor(() => expect(outcomes).toHaveLength(1));
    expect(outcomes[0]).toMatchObject({ consent: 'allowed-for-chat' });
  });

  it('sends at once when the chat already allowed it, each run with its own token', async () => {
    const bridge = fakeAiBridge();
    await open(bridge, { consentGiven: true });
    await waitFor(() => expect(outcomes).toHaveLength(1));
    fireEvent.click(screen.getByRole('button', { name: 'Ask' }));
    await waitFor(() => expect(outcomes).toHaveLength(2));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(outcomes.map((outcome) => outcome.status)).toEqual(['answered', 'answered']);
    expect(bridge.tokens.map((token) => [token.requestId, token.spent])).toEqual(
      bridge.requests.map((request) => [request.id, true]),
    );
    expect(new Set(bridge.requests.map((request) => request.id)).size).toBe(2);
  });

  it('ends a failure as its sentence and keeps it out of the log', async () => {
    const bridge = fakeAiBridge();
    bridge.answerWith(() =>
      Promise.reject('OpenAI is having trouble right now. You can try again later.'),
    );
    await open(bridge, {}, false);
    expect(
      (screen.getByRole('button', { name: 'Use local instead' }) as HTMLButtonElement).disabled,
    ).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Send once' }));
    await waitFor(() => expect(outcomes).toHaveLength(1));
    expect(outcomes[0]).toMatchObject({
      status: 'failed',
      message: 'OpenAI is having trouble right now. You can try again later.',
    });
    expect(store().prefs.requests).toEqual([]);
    expect(screen.getByText('idle')).toBeTruthy();
  });
});
