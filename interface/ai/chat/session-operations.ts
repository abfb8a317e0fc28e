// The operations on chat sessions. Apart from load and save (in the record module) they return
// new values and touch no storage; the chat screen saves the list after each change.

import { createId } from '../../journal/ids';
import type { ChatScope } from '../prefs';
import {
  chatTitleFrom,
  newChatTitle,
  normaliseChatSession,
  normaliseChatSessions,
  normaliseChatDateRange,
  type ChatDateRange,
  type ChatRole,
  type ChatSession,
  type ChatSessionProvider,
} from './sessions-record';

export interface NewChatSession {
  scope: ChatScope;
  provider?: ChatSessionProvider;
  styleLabel?: string;
  styleInstruction?: string;
  /** The chosen dates; kept only for a `dateRange` chat. */
  dateRange?: ChatDateRange;
  title?: string;
  firstUserMessage?: string;
}

function trimmedOrAbsent(text: string | undefined): string | undefined {
  const value = text?.trim();
  return value ? value : undefined;
}

/** A new chat with no messages yet; the title comes from `title` or the first user message. */
export function createChatSession(input: NewChatSession, now: Date = new Date()): ChatSession {
  const time = now.toISOString();
  const styleLabel = trimmedOrAbsent(input.styleLabel);
  const styleInstruction = trimmedOrAbsent(input.styleInstruction);
  const dateRange =
    input.scope === 'dateRange' ? normaliseChatDateRange(input.dateRange) : undefined;
  return {
    id: createId('chat'),
    title:
      trimmedOrAbsent(input.title) ?? chatTitleFrom(input.firstUserMessage ?? '') ?? newChatTitle,
    createdAt: time,
    updatedAt: time,
    scope: input.scope,
    ...(dateRange ? { dateRange } : {}),
    ...(input.provider ? { provider: { ...input.provider } } : {}),
    ...(styleLabel ? { styleLabel } : {}),
    ...(styleInstruction ? { styleInstruction } : {}),
    usage: { estimatedTokens: 0, requestCount: 0 },
    messages: [],
  };
}

/** The list with `session` in place of the one with its id (or first when new), newest first. */
export function putChatSession(list: readonly ChatSession[], session: ChatSession): ChatSession[] {
  const normalised = normaliseChatSession(session);
  const others = list.filter((item) => item.id !== normalised.id);
  // The others are already repaired; a repaired chat passes through untouched.
  return normaliseChatSessions([normalised, ...others]);
}

/**
 * The session with one more message; an empty text changes nothing. `failure` marks Tamsel's
 * note that nothing was answered.
 */
export function appendChatMessage(
  session: ChatSession,
  role: ChatRole,
  text: string,
  now: Date = new Date(),
  { failure = false }: { failure?: boolean } = {},
): ChatSession {
  const trimmed = text.trim();
  if (!trimmed) return session;
  const createdAt = now.toISOString();
  const title =
    session.title === newChatTitle && role === 'user'
      ? (chatTitleFrom(trimmed) ?? newChatTitle)
      : session.title;
  return {
    ...session,
    title,
    updatedAt: createdAt,
    messages: [
      ...session.messages,
      {
        id: createId('msg'),
        role,
        text: trimmed,
        createdAt,
        ...(failure && role === 'assistant' ? { failure: true as const } : {}),
      },
    ],
  };
}

/** The session with one more answered request of `tokens` estimated tokens. */
export function addChatUsage(
  session: ChatSession,
  tokens: number,
  now: Date = new Date(),
): ChatSession {
  const added = Number.isFinite(tokens) ? Math.max(0, Math.round(tokens)) : 0;
  return {
    ...session,
    updatedAt: now.toISOString(),
    usage: {
      estimatedTokens: session.usage.estimatedTokens + added,
      requestCount: session.usage.requestCount + 1,
    },
  };
}

/** The session with `changes` merged in; a blank title keeps the old one. */
export function patchChatSession(
  session: ChatSession,
  changes: Partial<Omit<ChatSession, 'id' | 'createdAt' | 'updatedAt'>>,
  now: Date = new Date(),
): ChatSession {
  const title = trimmedOrAbsent(changes.title) ?? session.title;
  return { ...session, ...changes, title, updatedAt: now.toISOString() };
}

export function removeChatSession(list: readonly ChatSession[], id: string): ChatSession[] {
  return list.filter((session) => session.id !== id);
}

export function findChatSession(
  list: readonly ChatSession[],
  id: string | null | undefined,
): ChatSession | undefined {
  return id ? list.find((session) => session.id === id) : undefined;
}

// The lower-cased text a chat is searched in, kept per chat value: chats are never changed in
// place, so a keystroke lower-cases only chats it has not seen yet.
const searchTexts = new WeakMap<ChatSession, { locale: string | undefined; text: string }>();

function searchTextOf(session: ChatSession, locale: string | undefined): string {
  const known = searchTexts.get(session);
  if (known && known.locale === locale) return known.text;
  const text = [session.title, ...session.messages.map((message) => message.text)]
    .join(' ')
    .toLocaleLowerCase(locale);
  searchTexts.set(session, { locale, text });
  return text;
}

/** Sessions whose title or any message holds the query, compared in the locale's lower case. */
export function searchChatSessions(
  list: readonly ChatSession[],
  query: string,
  locale?: string,
): readonly ChatSession[] {
  const needle = query.trim().toLocaleLowerCase(locale);
  if (!needle) return list;
  return list.filter((session) => searchTextOf(session, locale).includes(needle));
}
