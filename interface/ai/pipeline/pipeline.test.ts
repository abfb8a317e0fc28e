import { describe, expect, it, vi } from 'vitest';
import {
  approvedRequestText,
  buildDraft,
  type AiRequestDraft,
  type ContextEntry,
} from '../context';
import type { KnownCloudProviderProfile, LocalProviderProfile, ResolvedProvider } from '../prefs';
import { testConnection } from './connection-test';
import { approveDraft, localCopyOfDraft } from './draft-steps';
import { AiProviderRunError, userMessageOfError } from './errors';
import { checkLocalModelService, pullLocalModel } from './local-models';
import { checkProvider } from './provider';
import { runAndRecord } from './record';
import { runDraft, type AiBridge } from './run';
import { systemPrompt } from './system-prompt';
import { fakeAiBridge } from './testing/fake-ai-bridge';

const local: LocalProviderProfile = {
  id: 'local-1',
  kind: 'ollama',
  model: '',
  label: 'Ollama · llama3',
};
const cloud: KnownCloudProviderProfile = {
  id: 'cloud-1',
  vendor: 'anthropic',
  keyMasked: 'sk-…abcd',
  model: ' claude-sonnet-5 ',
  label: 'My Claude',
};
const localProvider: ResolvedProvider = { kind: 'local', entry: local };
const cloudProvider: ResolvedProvider = { kind: 'cloud', entry: cloud };

const now = new Date('2026-03-10T12:00:00.000Z');
const entries: ContextEntry[] = [
  {
    id: 'a',
    title: 'Harbour',
    body: 'The tide came in slowly.',
    createdAt: '2026-03-09T08:00:00.000Z',
    journalId: 'everyday',
    tags: ['rest'],
    private: false,
    locked: false,
    excludedFromAi: false,
  },
  {
    id: 'b',
    title: 'Hidden',
    body: 'Private words.',
    createdAt: '2026-03-08T08:00:00.000Z',
    journalId: 'everyday',
    tags: [],
    private: true,
    locked: false,
    excludedFromAi: false,
  },
];

function draftFor(kind: 'local' | 'cloud', featureId: 'chat' | 'nudges' = 'chat'): AiRequestDraft {
  return buildDraft({
    permission: { featureId, mode: kind === 'local' ? 'localOnly' : 'cloudWithConfirmation' },
    prompt: 'Tell me about the tide.',
    queryText: 'tide',
    entries,
    providerLabel: kind === 'local' ? local.label : cloud.label,
    now,
  });
}

describe('run', () => {
  it('hands the host the approved request: a token for this id, the exact approved text, the audit', async () => {
    const bridge = fakeAiBridge('  The tide returns.  ');
    const draft = approveDraft(draftFor('cloud', 'nudges'));
    // Told once the request is with the host, before its reply is in.
    const sent: Array<[number, boolean]> = [];
    let replied = false;
    const running = runDraft(draft, cloudProvider, {
      bridge,
      onSent: () => sent.push([bridge.requests.length, replied]),
    });
    const response = await running.finally(() => (replied = true));

    expect(sent).toEqual([[1, false]]);
    expect(bridge.tokens).toEqual([{ requestId: draft.id, token: 'token-1', spent: true }]);
    const [request] = bridge.requests;
    expect(request).toEqual({
      id: draft.id,
      featureId: 'nudges',
      approvedAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
      approvalToken: 'token-1',
      provider: {
        kind: 'cloud',
        id: 'cloud-1',
        label: 'My Claude',
        vendor: 'anthropic',
        model: 'claude-sonnet-5',
      },
      messages: { system: systemPrompt, user: approvedRequestText(draft) },
      audit: {
        contextCount: 1,
        excludedContextCount: 1,
        promptCharacterCount: draft.prompt.length,
        approvedTextCharacterCount: approvedRequestText(draft).length,
        contextCharacterCount: draft.contextBudget.usedCharacters,
        estimatedTokenCount: draft.contextBudget.estimatedTokens,
        skippedForBudgetCount: 0,
        truncatedContextCount: 0,
      },
    });
    expect(request!.messages.user).not.toContain('Private words.');
    expect(response).toMatchObject({
      draftId: draft.id,
      text: 'The tide returns.',
      providerKind: 'cloud',
      providerLabel: 'My Claude',
    });
  });

  it('asks a fresh token for every run, and runs every draft only once', async () => {
    const bridge = fakeAiBridge();
    const first = draftFor('local');
    const second = draftFor('local');
    await runDraft(first, localProvider, { bridge });
    await runDraft(second, localProvider, { bridge });
    await expect(runDraft(first, localProvider, { bridge })).rejects.toMatchObject({
      userMessage: 'This request was not ready to send yet.',
    });
    expect(bridge.tokens.map((token) => token.requestId)).toEqual([first.id, second.id]);
    expect(bridge.requests.map((request) => [request.id, request.approvalToken])).toEqual([
      [first.id, 'token-1'],
      [second.id, 'token-2'],
    ]);
    expect(bridge.requests[0]!.provider).toEqual({
      kind: 'local',
      id: 'local-1',
      label: 'Ollama · llama3',
      model: '',
    });
  });

  it.each<
    [
      string,
      () => AiRequestDraft,
      ResolvedProvider,
      (bridge: ReturnType<typeof fakeAiBridge>) => AiBridge | null,
      string,
      string,
    ]
  >([
    [
      'a draft waiting for cloud consent',
      () => draftFor('cloud'),
      cloudProvider,
      (b) => b,
      'This request was not ready to send yet.',
      'provider_error',
    ],
    [
      'a local draft sent to a cloud profile',
      () => draftFor('local'),
      cloudProvider,
      (b) => b,
      'This request was not ready to send yet.',
      'provider_error',
    ],
    [
      'an approved cloud draft sent to a local profile',
      () => approveDraft(draftFor('cloud')),
      localProvider,
      (b) => b,
      'This request was not ready to send yet.',
      'provider_error',
    ],
    [
      'a provider without a profile',
      () => draftFor('local'),
      { kind: 'local', entry: null },
      (b) => b,
      'Choose a provider profile first. Nothing was sent.',
      'provider_error',
    ],
    [
      'no desktop bridge',
      () => draftFor('local'),
      localProvider,
      () => null,
      'AI requests can only be sent from the Quenby desktop app.',
      'desktop_bridge_error',
    ],
    [
      'a bridge without approval tokens',
      () => draftFor('local'),
      localProvider,
      (b) => ({ runApprovedRequest: b.runApprovedRequest }),
      'The desktop app needs to be restarted before sending this AI request.',
      'desktop_bridge_error',
    ],
  ])(
    'refuses %s and sends nothing',
    async (_name, makeDraft, provider, pickBridge, userMessage, code) => {
      const fake = fakeAiBridge();
      const error = await runDraft(makeDraft(), provider, { bridge: pickBridge(fake) }).catch(
        (reason: unknown) => reason,
      );
      expect(error).toBeInstanceOf(AiProviderRunError);
      expect(error).toMatchObject({ userMessage, code });
      expect(fake.tokens).toEqual([]);
      expect(fake.requests).toEqual([]);
    },
  );

  it.each([
    [
      'a token failure with no text',
      'token',
      '   ',
      'The desktop app could not reach that provider yet.',
    ],
    [
      'a token failure',
      'token',
      ' Quenby could not prepare this approval. ',
      'Quenby could not prepare this approval.',
    ],
    [
      'a host failure, unchanged',
      'run',
      new Error('Mistral is having trouble right now. You can try again later.'),
      'Mistral is having trouble right now. You can try again later.',
    ],
  ])('turns %s into its sentence', async (_name, stage, reason, userMessage) => {
    const bridge = fakeAiBridge();
    if (stage === 'token') bridge.failTokensWith(reason);
    else bridge.answerWith(() => Promise.reject(reason));
    await expect(runDraft(draftFor('local'), localProvider, { bridge })).rejects.toMatchObject({
      userMessage,
      code: 'desktop_bridge_error',
    });
  });

  it('treats a reply of only white space as no reply', async () => {
    const bridge = fakeAiBridge(' \n\t ');
    await expect(runDraft(draftFor('local'), localProvider, { bridge })).rejects.toMatchObject({
      userMessage: 'The provider answered, but Quenby could not find a readable response.',
      message: 'local app bridge returned no readable text.',
    });
  });
});

describe('run and record', () => {
  it('records a successful run with the text that was sent', async () => {
    const bridge = fakeAiBridge('Reply.');
    const record = vi.fn();
    const draft = draftFor('local');
    const { response, historyEntry } = await runAndRecord(draft, localProvider, { bridge, record });
    expect(record).toHaveBeenCalledTimes(1);
    expect(record).toHaveBeenCalledWith(historyEntry);
    expect(historyEntry).toEqual({
      id: response.id,
      featureId: 'chat',
      timestamp: Date.parse(response.createdAt),
      provider: { kind: 'local', label: 'Ollama · llama3' },
      summary: `Shared: 1 approved context item; excluded 1 · about ${draft.contextBudget.estimatedTokens} tokens.`,
      fullText: bridge.requests[0]!.messages.user,
      responseText: 'Reply.',
      contextBudget: draft.contextBudget,
    });
  });

  it('leaves no trace of a failed run', async () => {
    const bridge = fakeAiBridge();
    bridge.answerWith(() =>
      Promise.reject(
        'The provider rejected this key. Update the saved key in Settings and try again.',
      ),
    );
    const record = vi.fn();
    await expect(
      runAndRecord(draftFor('local'), localProvider, { bridge, record }),
    ).rejects.toBeInstanceOf(AiProviderRunError);
    await expect(
      runAndRecord(draftFor('cloud'), cloudProvider, { bridge, record }),
    ).rejects.toBeInstanceOf(AiProviderRunError);
    expect(record).not.toHaveBeenCalled();
  });
});

describe('consent steps', () => {
  it('approves only a draft waiting for cloud consent', () => {
    const waiting = draftFor('cloud');
    const approved = approveDraft(waiting);
    expect(approved).toMatchObject({ id: waiting.id, status: 'ready' });
    expect('consentReason' in approved).toBe(false);
    const blocked = buildDraft({
      permission: { featureId: 'chat', mode: 'off' },
      prompt: 'p',
      queryText: '',
      entries: [],
    });
    expect(approveDraft(blocked)).toBe(blocked);
  });

  it('turns a cloud draft into a local one with its own id, keeping the privacy warnings', async () => {
    const waiting = draftFor('cloud');
    expect(waiting.warnings).toEqual([
      'Private entries are excluded from AI.',
      'Cloud requests require confirmation first.',
    ]);
    const copy = localCopyOfDraft(waiting, local);
    expect(copy).toMatchObject({
      mode: 'localOnly',
      providerKind: 'local',
      providerLabel: 'Ollama · llama3',
      status: 'ready',
      warnings: ['Private entries are excluded from AI.'],
      prompt: waiting.prompt,
      context: waiting.context,
    });
    expect(copy.id).not.toBe(waiting.id);
    expect(copy.consentReason).toBeUndefined();
    const bridge = fakeAiBridge();
    await runDraft(copy, localProvider, { bridge });
    expect(bridge.tokens).toEqual([{ requestId: copy.id, token: 'token-1', spent: true }]);
  });
});

describe('provider check and messages', () => {
  it.each<[string, ResolvedProvider | null, boolean | Error, object]>([
    ['a local profile', localProvider, false, { ok: true }],
    ['a cloud profile with a key', cloudProvider, true, { ok: true }],
    [
      'a cloud profile without a key',
      cloudProvider,
      false,
      {
        ok: false,
        code: 'missing-cloud-key',
        message: 'This cloud profile is missing its saved API key. Update it in Settings first.',
      },
    ],
    [
      'a key store that fails',
      cloudProvider,
      new Error('no keychain'),
      { ok: false, message: 'Choose a provider profile first. Nothing was sent.' },
    ],
    [
      'no profile',
      { kind: 'cloud', entry: null },
      true,
      { ok: false, message: 'Choose a provider profile first. Nothing was sent.' },
    ],
    [
      'no provider',
      null,
      true,
      { ok: false, message: 'Choose a provider profile first. Nothing was sent.' },
    ],
    [
      'a vendor this version does not know',
      {
        kind: 'cloud',
        entry: { ...cloud, vendor: 'acme' } as unknown as KnownCloudProviderProfile,
      },
      true,
      { ok: false, message: 'Choose a provider profile first. Nothing was sent.' },
    ],
  ])('%s', async (_name, provider, keyAnswer, expected) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const hasKey = async () => {
      if (keyAnswer instanceof Error) throw keyAnswer;
      return keyAnswer;
    };
    expect(await checkProvider(provider, hasKey)).toMatchObject(expected);
  });

  it.each([
    [new AiProviderRunError('technical', 'Shown to the user.'), 'Shown to the user.'],
    [
      new DOMException('aborted', 'AbortError'),
      'That provider took too long to answer. You can try again in a moment.',
    ],
    [
      new DOMException('late', 'TimeoutError'),
      'That provider took too long to answer. You can try again in a moment.',
    ],
    [
      new Error('anything else'),
      'That provider did not answer yet. Check the saved key, model, and provider app, then try again.',
    ],
  ])('the user message of %s', (error, message) => {
    expect(userMessageOfError(error)).toBe(message);
  });
});

describe('connection test', () => {
  const clockOf = (latency: number) => {
    const times = [1000, 1000 + latency];
    return () => times.shift()!;
  };

  it.each([
    [850, 'Connected in 850 ms. No journal text was sent.'],
    [1234, 'Connected in 1.2 s. No journal text was sent.'],
  ])('answered in %i ms', async (latency, message) => {
    const bridge = fakeAiBridge();
    const result = await testConnection(cloudProvider, { bridge, clock: clockOf(latency) });
    expect(result).toMatchObject({
      ok: true,
      providerLabel: 'My Claude',
      latencyMs: latency,
      message,
    });
    // A fixed prompt and no journal text, sent without asking for consent.
    expect(bridge.requests[0]!.messages.user).toBe(
      [
        'Prompt:',
        'Connection check. Reply with one short sentence saying the provider is ready. Do not mention journal data.',
        '',
        'Context selection:',
        'Included 0 of 0 eligible entries, about 24 tokens.',
        '',
        'Context:',
        'No journal context included.',
      ].join('\n'),
    );
  });

  it('reports a failure as its message and never throws', async () => {
    const bridge = fakeAiBridge();
    bridge.answerWith(() =>
      Promise.reject(
        'Quenby could not reach Ollama. Make sure Ollama is open, the model is installed, and the local server is running.',
      ),
    );
    const result = await testConnection(localProvider, { bridge, clock: clockOf(40) });
    expect(result).toMatchObject({
      ok: false,
      latencyMs: 40,
      message:
        'Quenby could not reach Ollama. Make sure Ollama is open, the model is installed, and the local server is running.',
    });
    expect(await testConnection({ kind: 'local', entry: null }, { bridge })).toMatchObject({
      ok: false,
    });
  });
});

describe('local model service', () => {
  it('passes the host answers on unchanged and trims the model to pull', async () => {
    const status = {
      reachable: true,
      models: ['llama3'],
      message: 'Ollama is running with 1 saved model(s).',
    };
    const pulled = {
      model: 'phi3',
      message: 'Model downloaded. You can test and save this local provider.',
    };
    const pull = vi.fn(async () => pulled);
    const bridge = { checkOllama: async () => status, pullOllamaModel: pull };
    expect(await checkLocalModelService(bridge)).toBe(status);
    expect(await pullLocalModel('  phi3 ', bridge)).toBe(pulled);
    expect(pull).toHaveBeenCalledWith('phi3');
    await expect(pullLocalModel('   ', bridge)).rejects.toThrow(
      'Choose a model before downloading.',
    );
  });

  it('does not reach for the service outside the desktop app', async () => {
    expect(await checkLocalModelService(null)).toEqual({
      reachable: false,
      models: [],
      message: 'Ollama can only be reached from the Quenby desktop app.',
    });
    await expect(pullLocalModel('phi3', null)).rejects.toThrow(
      'Ollama can only be reached from the Quenby desktop app.',
    );
  });
});
