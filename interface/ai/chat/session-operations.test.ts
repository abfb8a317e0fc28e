import { describe, expect, it } from 'vitest';
import {
  addChatUsage,
  appendChatMessage,
  createChatSession,
  patchChatSession,
  putChatSession,
  removeChatSession,
  searchChatSessions,
} from './session-operations';
import type { ChatSession } from './sessions-record';

const t0 = new Date('2026-03-10T10:00:00.000Z');
const later = (minutes: number) => new Date(t0.getTime() + minutes * 60_000);
const fresh = () => createChatSession({ scope: 'last30Days', styleLabel: '  Gentle ' }, t0);

describe('chat session operations', () => {
  it('creates an untitled chat with zero usage and trimmed style', () => {
    const session = fresh();
    expect(session).toMatchObject({
      title: 'New chat',
      createdAt: t0.toISOString(),
      updatedAt: t0.toISOString(),
      styleLabel: 'Gentle',
      usage: { estimatedTokens: 0, requestCount: 0 },
      messages: [],
    });
    expect(session.id).toMatch(/^chat-/);
    expect('styleInstruction' in session).toBe(false);
  });

  it.each([
    ['the first user message names the chat', 'user', '  Slow   morning ', 'Slow morning'],
    ['48 characters stay whole', 'user', 'a'.repeat(48), 'a'.repeat(48)],
    ['49 characters are shortened', 'user', 'a'.repeat(49), `${'a'.repeat(45)}...`],
    ['an assistant message leaves the title', 'assistant', 'Hello there', 'New chat'],
  ])('%s', (_, role, text, title) => {
    const session = appendChatMessage(fresh(), role as 'user' | 'assistant', text, later(1));
    expect(session.title).toBe(title);
    expect(session.updatedAt).toBe(later(1).toISOString());
    expect(session.messages.at(-1)).toMatchObject({ role, text: text.trim() });
  });

  it('ignores a blank message and keeps a title once given', () => {
    const named = appendChatMessage(fresh(), 'user', 'First thought', later(1));
    expect(appendChatMessage(named, 'user', '   ', later(2))).toBe(named);
    expect(appendChatMessage(named, 'user', 'Second thought', later(3)).title).toBe(
      'First thought',
    );
  });

  it('adds usage rounded and never negative, one request each time', () => {
    const once = addChatUsage(fresh(), 12.6, later(1));
    expect(addChatUsage(once, -5, later(2)).usage).toEqual({
      estimatedTokens: 13,
      requestCount: 2,
    });
  });

  it('renames only to a non-blank title, and the patched chat moves to the top', () => {
    const older = fresh();
    const newer = appendChatMessage(fresh(), 'user', 'Newer', later(5));
    let list = putChatSession(putChatSession([], older), newer);
    expect(list.map((item) => item.id)).toEqual([newer.id, older.id]);
    expect(patchChatSession(older, { title: '   ' }, later(9)).title).toBe('New chat');
    list = putChatSession(list, patchChatSession(older, { title: ' Renamed ' }, later(9)));
    expect(list.map((item) => item.title)).toEqual(['Renamed', 'Newer']);
    expect(removeChatSession(list, older.id).map((item) => item.id)).toEqual([newer.id]);
  });

  it('searches titles and message words, with the locale lower-casing both', () => {
    const withMessage = (title: string, text: string): ChatSession =>
      appendChatMessage(patchChatSession(fresh(), { title }, t0), 'assistant', text, later(1));
    const list = [
      withMessage('İstanbul trip', 'ferry'),
      withMessage('Work', 'The Harbour was quiet'),
    ];
    const titles = (query: string, locale?: string) =>
      searchChatSessions(list, query, locale).map((item) => item.title);
    expect(titles('  HARBOUR ')).toEqual(['Work']);
    expect(titles('istanbul', 'tr')).toEqual(['İstanbul trip']);
    expect(titles('FERRY')).toEqual(['İstanbul trip']);
    expect(titles('')).toEqual(['İstanbul trip', 'Work']);
    expect(titles('nothing')).toEqual([]);
  });
});
