// Saved companion chats, stored under norv.ai.chatSessions.v1 as one array kept newest first.
// Everything read from storage passes through `normaliseChatSessions`: the chat screen, the
// data export and the data screen's counts all see the same repaired list.

import { readStoredText, storageKeys, writeStoredText } from '../../foundation';
import { isoFromStored } from '../../journal/dates';
import { createId } from '../../journal/ids';
import { chatScopes, type ChatScope } from '../prefs/ai-prefs-record';

// Scope ids of earlier versions.
const legacyScopes: Readonly<Record<string, ChatScope>> = {
  wholeJournal: 'relevant',
  recentEntries: 'last7Days',
};

const fallbackScope: ChatScope = 'last30Days';

export const newChatTitle = 'New chat';

export type ChatRole = 'user' | 'assistant';

export interface ChatMessage {
  id: string;
  role: ChatRole;
  /** Never empty. */
  text: string;
  createdAt: string;
  /**
   * Tamsel's note that nothing was answered (a check that failed, the comfort limit, a run
   * error): shown in the chat, never sent back to a model as Tamsel's own words.
   */
  failure?: true;
}

export interface ChatSessionProvider {
  kind: 'local' | 'cloud';
  providerId: string;
  label: string;
}

export interface ChatDateRange {
  from?: string;
  to?: string;
}

export interface ChatSessionUsage {
  /** Sum of the estimates of the requests answered in this chat; a whole number, at least 0. */
  estimatedTokens: number;
  /** Answered requests; a whole number, at least 0. */
  requestCount: number;
}

export interface ChatSession {
  id: string;
  title: string;
  createdAt: string;
  updatedAt: string;
  scope: ChatScope;
  /** The profile last used. */
  provider?: ChatSessionProvider;
  styleLabel?: string;
  styleInstruction?: string;
  /** The chosen dates of a `dateRange` chat, as YYYY-MM-DD; absent when neither is set. */
  dateRange?: ChatDateRange;
  usage: ChatSessionUsage;
  messages: ChatMessage[];
}

const titleLimit = 48;
const titleCut = 45;

/**
 * A chat's title made from a message: white space collapsed and trimmed, and a text longer than
 * 48 characters cut to its first 45 (trimmed) followed by "...". Undefined for a blank text.
 */
export function chatTitleFrom(text: string): string | undefined {
  const collapsed = text.replace(/\s+/g, ' ').trim();
  if (collapsed === '') return undefined;
  if (collapsed.length <= titleLimit) return collapsed;
  return `${collapsed.slice(0, titleCut).trim()}...`;
}

type Fields = Record<string, unknown>;

function isRecord(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function normaliseScope(value: unknown): ChatScope {
  if (typeof value !== 'string') return fallbackScope;
  if ((chatScopes as readonly string[]).includes(value)) return value as ChatScope;
  return Object.hasOwn(legacyScopes, value) ? legacyScopes[value]! : fallbackScope;
}

function normaliseProvider(value: unknown): ChatSessionProvider | undefined {
  if (!isRecord(value)) return undefined;
  const { kind, providerId, label } = value;
  if ((kind !== 'local' && kind !== 'cloud') || typeof providerId !== 'string') return undefined;
  if (typeof label !== 'string') return undefined;
  return { kind, providerId, label };
}

const calendarDay = /^\d{4}-\d{2}-\d{2}$/;

/** The bounds that name a calendar day; undefined when neither does. */
export function normaliseChatDateRange(value: unknown): ChatDateRange | undefined {
  if (!isRecord(value)) return undefined;
  const bound = (text: unknown) =>
    typeof text === 'string' && calendarDay.test(text.trim()) ? text.trim() : undefined;
  const from = bound(value.from);
  const to = bound(value.to);
  if (from === undefined && to === undefined) return undefined;
  return { ...(from !== undefined ? { from } : {}), ...(to !== undefined ? { to } : {}) };
}

function trimmedText(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  const trimmed = value.trim();
  return trimmed === '' ? undefined : trimmed;
}

function wholeCount(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.max(0, Math.round(value)) : 0;
}

function normaliseMessages(value: unknown, nowIso: string): ChatMessage[] {
  if (!Array.isArray(value)) return [];
  const messages: ChatMessage[] = [];
  for (const item of value) {
    if (!isRecord(item) || typeof item.text !== 'string' || item.text.trim() === '') continue;
    messages.push({
      id: typeof item.id === 'string' && item.id !== '' ? item.id : createId('msg'),
      // Older chats called the companion's turns "tamsel".
      role: item.role === 'assistant' || item.role === 'tamsel' ? 'assistant' : 'user',
      text: item.text,
      createdAt: isoFromStored(item.createdAt) ?? nowIso,
      ...(item.failure === true ? { failure: true as const } : {}),
    });
  }
  return messages;
}

// Chats this module has already repaired. Chats are never changed in place, so one found here
// needs no second pass: saving after each message does not walk every stored message again.
const repaired = new WeakSet<object>();

/** One chat, repaired. A non-object counts as an empty object. */
export function normaliseChatSession(value: unknown, now: Date = new Date()): ChatSession {
  if (typeof value === 'object' && value !== null && repaired.has(value)) {
    return value as ChatSession;
  }
  const session = repairChatSession(value, now);
  repaired.add(session);
  return session;
}

function repairChatSession(value: unknown, now: Date): ChatSession {
  const fields: Fields = isRecord(value) ? value : {};
  const nowIso = now.toISOString();
  const messages = normaliseMessages(fields.messages, nowIso);
  const firstUserText = messages.find((message) => message.role === 'user')?.text;
  const createdAt = isoFromStored(fields.createdAt) ?? nowIso;
  const usage = isRecord(fields.usage) ? fields.usage : {};
  const provider = normaliseProvider(fields.provider);
  const styleLabel = trimmedText(fields.styleLabel);
  const styleInstruction = trimmedText(fields.styleInstruction);
  const scope = normaliseScope(fields.scope);
  // Dates belong to a date-range chat only.
  const dateRange = scope === 'dateRange' ? normaliseChatDateRange(fields.dateRange) : undefined;
  return {
    id: typeof fields.id === 'string' && fields.id !== '' ? fields.id : createId('chat'),
    title:
      typeof fields.title === 'string'
        ? fields.title
        : ((firstUserText === undefined ? undefined : chatTitleFrom(firstUserText)) ??
          newChatTitle),
    createdAt,
    updatedAt: isoFromStored(fields.updatedAt) ?? messages.at(-1)?.createdAt ?? createdAt,
    scope,
    ...(dateRange ? { dateRange } : {}),
    ...(provider ? { provider } : {}),
    ...(styleLabel !== undefined ? { styleLabel } : {}),
    ...(styleInstruction !== undefined ? { styleInstruction } : {}),
    usage: {
      estimatedTokens: wholeCount(usage.estimatedTokens),
      requestCount: wholeCount(usage.requestCount),
    },
    messages,
  };
}

/** The saved chats: anything but an array reads as none; newest `updatedAt` first. */
export function normaliseChatSessions(value: unknown, now: Date = new Date()): ChatSession[] {
  if (!Array.isArray(value)) return [];
  // Array sort is stable: chats updated at the same moment keep their stored order.
  const sessions = value.map((item) => normaliseChatSession(item, now));
  const times = new Map(sessions.map((session) => [session, Date.parse(session.updatedAt)]));
  return sessions.sort((a, b) => times.get(b)! - times.get(a)!);
}

// The text last read or written and the chats it holds: the screen reads the record again
// after every reply, and parsing several megabytes of stored chats each time is not needed
// while the stored text is the same.
let known: { text: string; sessions: ChatSession[] } | undefined;

/** The stored chats, normalised; none when nothing readable is stored. */
export function loadChatSessions(): ChatSession[] {
  const text = readStoredText(storageKeys.aiChatSessions);
  if (text === null || text === '') return [];
  if (known?.text === text) return [...known.sessions];
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return [];
  }
  const sessions = normaliseChatSessions(value);
  known = { text, sessions };
  return [...sessions];
}

// Each chat's JSON, kept per chat value: chats are never changed in place, so saving after a
// message turns only the chat that changed into text, not every stored chat again. The joined
// text is exactly what JSON.stringify gives for the whole list.
const jsonTexts = new WeakMap<ChatSession, string>();

function jsonOf(session: ChatSession): string {
  let text = jsonTexts.get(session);
  if (text === undefined) {
    text = JSON.stringify(session);
    jsonTexts.set(session, text);
  }
  return text;
}

/** Writes the list, normalised, in place of the stored one. */
export function saveChatSessions(sessions: readonly unknown[]): ChatSession[] {
  const normalised = normaliseChatSessions(sessions);
  const text = `[${normalised.map(jsonOf).join(',')}]`;
  writeStoredText(storageKeys.aiChatSessions, text);
  known = { text, sessions: normalised };
  return [...normalised];
}
