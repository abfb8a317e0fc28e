import { useCallback, useEffect, useRef, useState } from 'react';
import { useJournals } from '../../journal';
import { holdVaultWrites } from '../../foundation';
import { buildChatDraft, ChatContext, type DateRange } from '../context';
import { useAiRequestRunner, type AiRequestRunner } from '../consent';
import { checkProvider, pipelineTexts, type AiBridge } from '../pipeline';
import {
  chatInstruction,
  checkMonthlyComfort,
  profileOfChatPick,
  useAiPrefs,
  type ChatProviderPick,
  type ChatScope,
} from '../prefs';
import { defaultChatStyle } from './chat-styles';
import { changeStoredChat, deleteStoredChat, storeChat } from './chat-store';
import {
  addChatUsage,
  appendChatMessage,
  createChatSession,
  findChatSession,
  patchChatSession,
} from './session-operations';
import {
  loadChatSessions,
  type ChatMessage,
  type ChatSession,
  type ChatSessionProvider,
} from './sessions-record';

const recentMessages = 10;

/**
 * What "Allow for this chat" was given for: one chat, one profile, one scope and one date range.
 * A message that differs in any of them asks again.
 */
interface CloudAllowance {
  sessionId: string;
  kind: 'local' | 'cloud';
  providerId: string;
  scope: ChatScope;
  from: string;
  to: string;
}

function sameAllowance(a: CloudAllowance | null, b: CloudAllowance): boolean {
  return (
    a !== null &&
    a.sessionId === b.sessionId &&
    a.kind === b.kind &&
    a.providerId === b.providerId &&
    a.scope === b.scope &&
    a.from === b.from &&
    a.to === b.to
  );
}

export interface ChatScreenOptions {
  /** The host bridge; the published one when not given. */
  bridge?: AiBridge | null;
  /** Whether a cloud profile's key is saved; asks the host when not given. */
  hasKey?: (profileId: string) => Promise<boolean>;
}

/** The companion chat's state and every step of talking with Tamsel. */
export function useChatScreen(options: ChatScreenOptions = {}) {
  const store = useAiPrefs();
  const { journals, entries } = useJournals();
  const runner: AiRequestRunner = useAiRequestRunner(
    options.bridge !== undefined ? { bridge: options.bridge } : {},
  );

  const [sessions, setSessions] = useState<ChatSession[]>(() => loadChatSessions());
  const [activeId, setActiveId] = useState<string | null>(null);
  const [activePick, setActivePick] = useState<ChatProviderPick | null>(null);
  const [pendingPick, setPendingPick] = useState<ChatProviderPick | null>(null);
  const [scope, setScope] = useState<ChatScope>(store.prefs.chat.defaultScope);
  const [dateRange, setDateRange] = useState<DateRange>({});
  const [styleLabel, setStyleLabel] = useState(defaultChatStyle.label);
  const [styleInstruction, setStyleInstruction] = useState(defaultChatStyle.instruction);
  const [messages, setMessages] = useState<ChatMessage[]>([]);
  const [composer, setComposer] = useState('');
  const [preparing, setPreparing] = useState(false);
  // Cloud use allowed for the open chat; lives only as long as this screen and this chat.
  const allowance = useRef<CloudAllowance | null>(null);

  // What the first message would work out over the whole journal (every body's words) is
  // prepared a few milliseconds at a time while the user chooses, so sending stays quick. Only
  // once there is a profile to chat with: until then nothing can be sent from this screen, and
  // the work (seconds of it in the desktop window over a long journal) would be for nothing.
  // What is worked out belongs to this screen and the entry list it was made from: closing the
  // screen lets go of it.
  const [context] = useState(() => new ChatContext());
  useEffect(() => () => context.clear(), [context]);
  const canChat = store.prefs.localProviders.length > 0 || store.prefs.cloudProviders.length > 0;
  useEffect(
    () => (canChat && entries.length > 0 ? context.warm(entries) : undefined),
    [entries, canChat, context],
  );

  // The scope starts at the chat settings' default once the preferences have loaded.
  const scopeTouched = useRef(false);
  useEffect(() => {
    if (store.ready && !scopeTouched.current) setScope(store.prefs.chat.defaultScope);
  }, [store.ready, store.prefs.chat.defaultScope]);

  const latest = useRef({ store, entries, activeId, hasKey: options.hasKey });
  useEffect(() => {
    latest.current = { store, entries, activeId, hasKey: options.hasKey };
  });

  const active = findChatSession(sessions, activeId);

  const chooseScope = useCallback((next: ChatScope) => {
    scopeTouched.current = true;
    setScope(next);
  }, []);

  const clearChat = useCallback(() => {
    setMessages([]);
    setActivePick(null);
    setActiveId(null);
    latest.current.activeId = null;
    allowance.current = null;
    setComposer('');
    runner.consentDialog.onCancel();
  }, [runner.consentDialog]);

  const newChat = useCallback(() => {
    clearChat();
    setPendingPick(null);
    scopeTouched.current = false;
    setScope(latest.current.store.prefs.chat.defaultScope);
    setDateRange({});
    setStyleLabel(defaultChatStyle.label);
    setStyleInstruction(defaultChatStyle.instruction);
  }, [clearChat]);

  const openSession = useCallback(
    (id: string) => {
      const session = findChatSession(sessions, id);
      if (!session) return;
      setActiveId(id);
      latest.current.activeId = id;
      allowance.current = null;
      setActivePick(null);
      setPendingPick(null);
      setMessages(session.messages);
      setScope(session.scope);
      setDateRange(session.scope === 'dateRange' ? { ...session.dateRange } : {});
      scopeTouched.current = true;
      setStyleLabel(session.styleLabel ?? defaultChatStyle.label);
      setStyleInstruction(session.styleInstruction ?? defaultChatStyle.instruction);
    },
    [sessions],
  );

  const renameSession = useCallback((id: string, title: string) => {
    if (!title.trim()) return;
    const changed = changeStoredChat(id, (session) => patchChatSession(session, { title }));
    if (changed) setSessions(changed.sessions);
  }, []);

  const deleteSession = useCallback(
    (id: string) => {
      setSessions(deleteStoredChat(id));
      if (id === latest.current.activeId) clearChat();
    },
    [clearChat],
  );

  /** Starts the chat with the pending pick and the chosen style. */
  const startChat = useCallback(
    (label: string, instruction: string) => {
      if (!pendingPick) return;
      setStyleLabel(label);
      setStyleInstruction(instruction);
      setActivePick(pendingPick);
      setPendingPick(null);
    },
    [pendingPick],
  );

  /** A profile picked on the start panel opens the style chooser; in an open chat it is used at once. */
  const pickProvider = useCallback(
    (pick: ChatProviderPick) => {
      if (activeId) setActivePick(pick);
      else setPendingPick(pick);
    },
    [activeId],
  );

  /**
   * Adds Tamsel's message to the stored chat it belongs to, in the newest stored list, and shows
   * it only while that chat is the open one. A chat deleted meanwhile gets nothing: the reply
   * has nowhere to go. `tokens` counts an answered request; without it the message is a failure.
   */
  const answer = useCallback((sessionId: string, text: string, tokens?: number) => {
    const changed = changeStoredChat(sessionId, (session) => {
      const next = appendChatMessage(session, 'assistant', text, new Date(), {
        failure: tokens === undefined,
      });
      return tokens === undefined ? next : addChatUsage(next, tokens);
    });
    if (!changed) return;
    setSessions(changed.sessions);
    if (latest.current.activeId === sessionId) setMessages(changed.session.messages);
  }, []);

  const send = useCallback(async () => {
    const text = composer.trim();
    if (!text || preparing || runner.busy || runner.pending || !activePick) return;
    const { store: current } = latest.current;
    const { prefs } = current;
    const resolved = profileOfChatPick(prefs, activePick);
    const provider: ChatSessionProvider | undefined = resolved.entry
      ? { kind: resolved.kind, providerId: resolved.entry.id, label: resolved.entry.label }
      : undefined;

    const range = scope === 'dateRange' ? dateRange : {};
    const fields = {
      scope,
      dateRange: range,
      styleLabel,
      styleInstruction,
      ...(provider ? { provider } : {}),
    };
    // The message goes to storage before anything else happens, applied to the newest stored
    // copy of this chat: a window closed right after sending still keeps it (the local shadow
    // holds it until the vault has it). Its upload to the vault, several megabytes with many
    // stored chats, waits until the request has left, so the request does not queue behind it.
    const releaseWrites = holdVaultWrites();
    const stored = findChatSession(loadChatSessions(), latest.current.activeId);
    let session = stored
      ? patchChatSession(stored, fields)
      : createChatSession({ ...fields, firstUserMessage: text });
    session = appendChatMessage(session, 'user', text);
    const list = storeChat(session);
    session = findChatSession(list, session.id) ?? session;
    setSessions(list);
    const reply = (said: string, tokens?: number) => answer(session.id, said, tokens);
    setActiveId(session.id);
    latest.current.activeId = session.id;
    setMessages(session.messages);
    setComposer('');
    setPreparing(true);
    const sessionId = session.id;
    try {
      if (!resolved.entry) {
        reply(pipelineTexts.chooseProvider);
        return;
      }
      const check = await checkProvider(resolved, latest.current.hasKey);
      if (!check.ok) {
        reply(check.message);
        return;
      }
      const instruction = [chatInstruction(prefs.chat), styleInstruction]
        .map((line) => line.trim())
        .filter(Boolean)
        .join('\n');
      const draft = buildChatDraft({
        message: text,
        entries: latest.current.entries,
        providerKind: resolved.kind,
        providerLabel: resolved.entry.label,
        scope,
        dateRange,
        promptInstruction: instruction,
        // Tamsel's failure notes were never the model's words: they are not sent back as such.
        context,
        recentConversation: session.messages
          .filter((message) => !message.failure)
          .slice(-recentMessages)
          .map(({ role, text: said }) => ({ role, text: said })),
      });
      // The comfort check comes before consent: a refused request never asks.
      const comfort = checkMonthlyComfort({
        requests: prefs.requests,
        estimatedTokens: draft.contextBudget.estimatedTokens,
        limit: prefs.chat.monthlyTokenLimit,
      });
      if (!comfort.ok) {
        reply(comfort.message ?? pipelineTexts.chooseProvider);
        return;
      }
      const perSession = prefs.chat.cloudConsentMode === 'perSession';
      const grant: CloudAllowance = {
        sessionId,
        kind: resolved.kind,
        providerId: resolved.entry.id,
        scope,
        from: range.from ?? '',
        to: range.to ?? '',
      };
      setPreparing(false);
      const consentGiven = perSession && sameAllowance(allowance.current, grant);
      // Nothing waits on a question the user may take a while to answer.
      if (draft.status === 'needs-cloud-confirmation' && !consentGiven) releaseWrites();
      const outcome = await runner.request(draft, resolved, {
        consentMode: perSession ? 'session' : 'single',
        consentGiven,
        onSent: releaseWrites,
      });
      // "Allow for this chat" holds for this chat, profile, scope and dates, whatever this first
      // request brings back; unless the user has since moved on to another chat.
      if (outcome.status === 'answered' || outcome.status === 'failed') {
        if (outcome.consent === 'allowed-for-chat' && latest.current.activeId === sessionId) {
          allowance.current = grant;
        }
      }
      if (outcome.status === 'answered') {
        reply(outcome.response.text, outcome.draft.contextBudget.estimatedTokens);
      } else if (outcome.status === 'failed') {
        reply(outcome.message);
      }
    } finally {
      releaseWrites();
      setPreparing(false);
    }
  }, [
    composer,
    preparing,
    runner,
    activePick,
    scope,
    styleLabel,
    styleInstruction,
    dateRange,
    answer,
    context,
  ]);

  return {
    store,
    journals,
    entries,
    sessions,
    active,
    activeId,
    activePick,
    pendingPick,
    setPendingPick,
    scope,
    chooseScope,
    dateRange,
    setDateRange,
    styleLabel,
    styleInstruction,
    messages,
    composer,
    setComposer,
    busy: preparing || runner.busy,
    consentDialog: runner.consentDialog,
    chatting: activePick !== null,
    newChat,
    openSession,
    renameSession,
    deleteSession,
    startChat,
    pickProvider,
    send,
  };
}

export type ChatScreenState = ReturnType<typeof useChatScreen>;
