// Changes to the stored chats, each applied to the newest stored list and touching only the one
// chat it is about. A reply that arrives late therefore never brings back a chat deleted
// meanwhile, and never writes over a message or a title stored since its request left.

import { findChatSession, putChatSession, removeChatSession } from './session-operations';
import { loadChatSessions, saveChatSessions, type ChatSession } from './sessions-record';

/** Puts `session` (new or changed) into the stored list and saves it; returns the saved list. */
export function storeChat(session: ChatSession): ChatSession[] {
  return saveChatSessions(putChatSession(loadChatSessions(), session));
}

/**
 * Applies `change` to the stored chat `id` and saves the list; undefined, with nothing written,
 * when no such chat is stored (it was deleted).
 */
export function changeStoredChat(
  id: string,
  change: (session: ChatSession) => ChatSession,
): { sessions: ChatSession[]; session: ChatSession } | undefined {
  const stored = loadChatSessions();
  const session = findChatSession(stored, id);
  if (!session) return undefined;
  const changed = change(session);
  const sessions = saveChatSessions(putChatSession(stored, changed));
  return { sessions, session: findChatSession(sessions, id) ?? changed };
}

/** Removes the stored chat `id` and saves the list; returns the saved list. */
export function deleteStoredChat(id: string): ChatSession[] {
  return saveChatSessions(removeChatSession(loadChatSessions(), id));
}
