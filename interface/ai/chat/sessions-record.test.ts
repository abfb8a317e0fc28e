// @vitest-environment jsdom
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { readStoredText, writeStoredText } from '../../foundation';
import {
  chatTitleFrom,
  loadChatSessions,
  normaliseChatSession,
  normaliseChatSessions,
  saveChatSessions,
} from './sessions-record';

const now = new Date('2026-03-09T10:00:00.000Z');

describe('chatTitleFrom', () => {
  const word = 'abcdefghij';
  it.each([
    ['blank text gives no title', ' \n\t ', undefined],
    ['white space collapses', '  Rain   on\n the\troof ', 'Rain on the roof'],
    ['exactly 48 characters stay whole', 'x'.repeat(48), 'x'.repeat(48)],
    ['49 characters are shortened', 'x'.repeat(49), `${'x'.repeat(45)}...`],
    [
      '70 characters keep the first 45, trimmed',
      // 44 letters, a space at the 45th place, then more: the cut ends in the space.
      `${word.repeat(4)}abcd ${'y'.repeat(25)}`,
      `${word.repeat(4)}abcd...`,
    ],
  ])('%s', (_name, text, title) => {
    expect(chatTitleFrom(text)).toBe(title);
  });
});

describe('normaliseChatSessions', () => {
  it('reads anything but an array as no chats, and a non-object element as an empty chat', () => {
    expect(normaliseChatSessions({ id: 'chat-1' }, now)).toEqual([]);
    expect(normaliseChatSessions('[]', now)).toEqual([]);
    const [empty] = normaliseChatSessions([42], now);
    expect(empty).toEqual({
      id: expect.stringMatching(/^chat-/),
      title: 'New chat',
      createdAt: now.toISOString(),
      updatedAt: now.toISOString(),
      scope: 'last30Days',
      usage: { estimatedTokens: 0, requestCount: 0 },
      messages: [],
    });
  });

  it('repairs messages, scope, provider, style and usage of a stored chat', () => {
    const session = normaliseChatSession(
      {
        id: 'chat-a',
        createdAt: '2026-03-01T08:00:00Z',
        scope: 'recentEntries',
        provider: { kind: 'cloud', providerId: 'p1', label: 'OpenAI', key: 'never kept' },
        styleLabel: '  Gentle ',
        styleInstruction: '   ',
        usage: { estimatedTokens: 412.6, requestCount: -3 },
        messages: [
          { id: 'm1', role: 'user', text: 'How was the week?', createdAt: '2026-03-01T08:01:00Z' },
          { role: 'tamsel', text: 'Quieter than the last.', createdAt: 'not a time' },
          { id: 'm3', role: 'user', text: '   ' },
          { id: 'm4', role: 'system', text: 'Counted as the user.', createdAt: 5 },
          'stray',
        ],
      },
      now,
    );
    expect(session).toEqual({
      id: 'chat-a',
      // No stored title: the first user message gives one.
      title: 'How was the week?',
      createdAt: '2026-03-01T08:00:00.000Z',
      // No stored update time: the last message's.
      updatedAt: now.toISOString(),
      scope: 'last7Days',
      provider: { kind: 'cloud', providerId: 'p1', label: 'OpenAI' },
      styleLabel: 'Gentle',
      usage: { estimatedTokens: 413, requestCount: 0 },
      messages: [
        {
          id: 'm1',
          role: 'user',
          text: 'How was the week?',
          createdAt: '2026-03-01T08:01:00.000Z',
        },
        {
          id: expect.stringMatching(/^msg-/),
          role: 'assistant',
          text: 'Quieter than the last.',
          createdAt: now.toISOString(),
        },
        { id: 'm4', role: 'user', text: 'Counted as the user.', createdAt: now.toISOString() },
      ],
    });
  });

  it.each([
    ['wholeJournal', 'relevant'],
    ['recentEntries', 'last7Days'],
    ['dateRange', 'dateRange'],
    ['noJournalContext', 'noJournalContext'],
    ['everything', 'last30Days'],
    ['constructor', 'last30Days'],
    [7, 'last30Days'],
  ])('reads the scope %s as %s', (scope, expected) => {
    expect(normaliseChatSession({ scope }, now).scope).toBe(expected);
  });

  it.each([
    ['a provider of another kind', { kind: 'browser', providerId: 'p', label: 'L' }],
    ['a provider without a label', { kind: 'local', providerId: 'p' }],
    ['a provider id that is not text', { kind: 'local', providerId: 3, label: 'L' }],
  ])('drops %s', (_name, provider) => {
    expect(normaliseChatSession({ provider }, now)).not.toHaveProperty('provider');
  });

  it.each([
    [
      'both dates',
      'dateRange',
      { from: '2026-01-05', to: ' 2026-02-01 ' },
      { from: '2026-01-05', to: '2026-02-01' },
    ],
    ['only an end', 'dateRange', { to: '2026-02-01' }, { to: '2026-02-01' }],
    ['a bound that names no day', 'dateRange', { from: 'yesterday', to: 20260201 }, undefined],
    ['no range at all (an older chat)', 'dateRange', undefined, undefined],
    ['dates of a chat of another scope', 'last7Days', { from: '2026-01-05' }, undefined],
  ])('keeps %s of a chat as its date range', (_name, scope, dateRange, expected) => {
    expect(normaliseChatSession({ scope, dateRange }, now).dateRange).toEqual(expected);
  });

  it('keeps the failure mark of a message only when it is true', () => {
    const messages = [
      { role: 'assistant', text: 'Nothing was sent.', failure: true },
      { role: 'assistant', text: 'A reply.', failure: 'yes' },
    ];
    expect(
      normaliseChatSession({ messages }, now).messages.map((message) => message.failure),
    ).toEqual([true, undefined]);
  });

  it('falls back from the update time to the last message, then to the creation time', () => {
    const created = '2026-02-01T00:00:00.000Z';
    expect(normaliseChatSession({ createdAt: created }, now).updatedAt).toBe(created);
    expect(normaliseChatSession({ createdAt: created, title: '' }, now).title).toBe('');
  });

  it('sorts newest update first, keeping the stored order of ties', () => {
    const at = (id: string, updatedAt: string) => ({ id, updatedAt, createdAt: updatedAt });
    const ids = normaliseChatSessions(
      [
        at('old', '2026-01-01T00:00:00Z'),
        at('tie-a', '2026-03-01T00:00:00Z'),
        at('new', '2026-03-05T00:00:00Z'),
        at('tie-b', '2026-03-01T00:00:00Z'),
      ],
      now,
    ).map((session) => session.id);
    expect(ids).toEqual(['new', 'tie-a', 'tie-b', 'old']);
  });

  it('changes nothing the second time', () => {
    const storedValue = fc.oneof(
      fc.constant(undefined),
      fc.string(),
      fc.integer(),
      fc.constantFrom('2026-03-01T08:00:00Z', 'assistant', 'tamsel', 'user', 'cloud', 'local'),
    );
    const message = fc.record(
      {
        id: storedValue,
        role: storedValue,
        text: storedValue,
        createdAt: storedValue,
        failure: fc.constantFrom(true, false, 'x'),
      },
      { requiredKeys: [] },
    );
    const session = fc.record(
      {
        id: storedValue,
        title: storedValue,
        createdAt: storedValue,
        updatedAt: storedValue,
        scope: fc.constantFrom('relevant', 'wholeJournal', 'dateRange', 'x', undefined),
        dateRange: fc.record(
          { from: fc.constantFrom('2026-01-05', ' 2026-01-05', 'x'), to: storedValue },
          { requiredKeys: [] },
        ),
        provider: fc.record({ kind: storedValue, providerId: storedValue, label: storedValue }),
        styleLabel: storedValue,
        usage: fc.record({ estimatedTokens: fc.double(), requestCount: fc.double() }),
        messages: fc.array(message, { maxLength: 4 }),
      },
      { requiredKeys: [] },
    );
    fc.assert(
      fc.property(fc.array(session, { maxLength: 5 }), (stored) => {
        const once = normaliseChatSessions(stored, now);
        expect(normaliseChatSessions(JSON.parse(JSON.stringify(once)), now)).toEqual(once);
      }),
    );
  });
});

describe('loading and saving', () => {
  it('reads what another writer stored after the last save, and a broken record as no chats', () => {
    localStorage.clear();
    const [first] = saveChatSessions([{ id: 'chat-1', title: 'Harbour', messages: [] }]);
    expect(loadChatSessions()).toEqual([first]);
    // The list handed out is the caller's own.
    loadChatSessions().pop();
    expect(loadChatSessions()).toHaveLength(1);

    writeStoredText(
      'norv.ai.chatSessions.v1',
      JSON.stringify([
        { id: 'chat-2', title: 'Garden', messages: [{ role: 'tamsel', text: 'Hi' }] },
      ]),
    );
    expect(loadChatSessions().map((session) => [session.id, session.messages[0]!.role])).toEqual([
      ['chat-2', 'assistant'],
    ]);
    writeStoredText('norv.ai.chatSessions.v1', '[{"id":');
    expect(loadChatSessions()).toEqual([]);
  });

  it('stores exactly the JSON of the whole list, however often a chat changed', () => {
    localStorage.clear();
    const [a, b] = saveChatSessions([
      { id: 'chat-a', title: 'A', updatedAt: '2026-03-02T00:00:00.000Z', messages: [] },
      { id: 'chat-b', title: 'B', updatedAt: '2026-03-01T00:00:00.000Z', messages: [] },
    ]);
    const changed = { ...b!, title: 'B again', updatedAt: '2026-03-03T00:00:00.000Z' };
    const saved = saveChatSessions([a!, changed]);
    expect(readStoredText('norv.ai.chatSessions.v1')).toBe(JSON.stringify(saved));
    expect(saved.map((session) => session.title)).toEqual(['B again', 'A']);
  });
});
