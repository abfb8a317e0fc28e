import { describe, expect, it } from 'vitest';
import {
  historyEntryProvider,
  requestLogRecord,
  requestSummary,
  sampleRequestRecords,
} from './request-log';

describe('requestSummary', () => {
  it.each([
    [2, 1, 412, 'Shared: 2 approved context items; excluded 1 · about 412 tokens.'],
    [1, 0, 30, 'Shared: 1 approved context item · about 30 tokens.'],
    [0, 3, 24, 'Shared: 0 approved context items; excluded 3 · about 24 tokens.'],
  ])('%i items, %i excluded, %i tokens', (contextCount, excludedCount, estimatedTokens, text) => {
    expect(requestSummary({ contextCount, excludedCount, estimatedTokens })).toBe(text);
  });
});

describe('requestLogRecord', () => {
  const entry = {
    id: 'resp-1',
    featureId: 'nudges' as const,
    timestamp: 5,
    provider: { kind: 'local' as const, label: 'Ollama · phi3' },
    summary: 's',
    fullText: 'Prompt:\nWrite about $& and $1.',
  };

  it.each([
    [
      'a reply',
      'A gentle $& reply.',
      'Prompt:\nWrite about $& and $1.\n\nResponse:\nA gentle $& reply.',
    ],
    ['no reply', undefined, 'Prompt:\nWrite about $& and $1.'],
    ['a blank reply', ' \n ', 'Prompt:\nWrite about $& and $1.'],
  ])('keeps the sent text with %s', (_, responseText, fullText) => {
    const record = requestLogRecord({ ...entry, responseText });
    expect(record.fullText).toBe(fullText);
    expect(record).not.toHaveProperty('responseText');
    expect(record).not.toHaveProperty('contextBudget');
  });

  it.each([
    [{ providerKind: 'cloud', providerLabel: 'Groq' }, {}, { kind: 'cloud', label: 'Groq' }],
    [{}, { providerKind: 'cloud', providerLabel: 'Mistral' }, { kind: 'cloud', label: 'Mistral' }],
    [{ providerLabel: '' }, {}, { kind: 'local', label: 'Mock local provider' }],
  ] as const)('names the provider of draft %j and response %j', (draft, response, provider) => {
    expect(historyEntryProvider(draft, response)).toEqual(provider);
  });
});

describe('sampleRequestRecords', () => {
  it('gives a cloud chat half an hour ago and a local nudge six hours ago, with new ids', () => {
    const now = Date.UTC(2026, 2, 9, 12);
    const [chat, nudge] = sampleRequestRecords(now);
    expect(chat).toMatchObject({ featureId: 'chat', timestamp: now - 1_800_000 });
    expect(chat!.provider).toEqual({ kind: 'cloud', label: 'OpenAI' });
    expect(chat!.fullText.split('\n\n')).toHaveLength(2);
    expect(nudge).toMatchObject({ featureId: 'nudges', timestamp: now - 21_600_000 });
    expect(nudge!.provider).toEqual({ kind: 'local', label: 'Ollama · llama3' });
    expect(sampleRequestRecords(now)[0]!.id).not.toBe(chat!.id);
  });
});
