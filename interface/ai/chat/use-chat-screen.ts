import { useCallback, useEffect, useRef, useState } from 'react';
import { useJournals } from '../../journal';
import { createId } from '../../journal/ids';
import { buildChatDraft, warmChatContext, type DateRange } from '../context';
import { useAiRequestRunner, type AiRequestRunner } from '../consent';
import { checkProvider, type AiBridge } from '../pipeline';
import {
  chatInstruction,
  checkMonthlyComfort,
  profileOfChatPick,
  useAiPrefs,
  type ChatProviderPick,
  type ChatScope,
} from '../prefs';
import { defaultChatStyle } from './chat-styles';
import { chatTexts } from './chat-texts';
import {
  addChatUsage,
  appendChatMessage,
  createChatSession,
  findChatSession,
  patchChatSession,
  putChatSession,
  removeChatSession,
} from './session-operations';
import {
  loadChatSessions,
  saveChatSessions,
  type ChatMessage,
  type ChatSession,
  type ChatSessionProvider,
} from './sessions-record';

const recentMessages = 10;
/** How long a sent message's chat list may wait for its write while the request goes out. */
const storeDelayMs = 1000;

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
  // Cloud use allowed per chat; lives only as long as this screen.
  const allowed = useRef(new Set<string>());

  // What the first message would work out over the whole journal (every body's words) is
  // prepared a few milliseconds at a time while the user chooses, so sending stays quick. Only
  // once there is a profile to chat with: until then nothing can be sent from this screen, and
  // the work (seconds of it in the desktop window over a long journal) would be for nothing.
  const canChat = store.prefs.localProviders.length > 0 || store.prefs.cloudProviders.length > 0;
  useEffect(
    () => (canChat && entries.length > 0 ? warmChatContext(entries) : undefined),
    [entries, canChat],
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

  const save = useCallback((list: readonly ChatSession[]) => {
    const saved = saveChatSessions(list);
    setSessions(saved);
    return saved;
  }, []);

  const clearChat = useCallback(() => {
    setMessages([]);
    setActivePick(null);
    setActiveId(null);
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
      setActivePick(null);
      setPendingPick(null);
      setMessages(session.messages);
      setScope(session.scope);
      scopeTouched.current = true;
      setStyleLabel(session.styleLabel ?? defaultChatStyle.label);
      setStyleInstruction(session.styleInstruction ?? defaultChatStyle.instruction);
    },
    [sessions],
  );

  const renameSession = useCallback(
    (id: string, title: string) => {
      const session = findChatSession(sessions, id);
      if (!session || !title.trim()) return;
      save(putChatSession(sessions, patchChatSession(session, { title })));
    },
    [sessions, save],
  );

  const deleteSession = useCallback(
    (id: string) => {
      save(removeChatSession(sessions, id));
      if (id === activeId) clearChat();
    },
    [sessions, activeId, save, clearChat],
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
   * Adds Tamsel's message to the stored session it belongs to, read again from storage since
   * the list may have changed while the request ran. A session deleted meanwhile gets nothing
   * stored; the message is only shown.
   */
  const answer = useCallback(
    (sessionId: string, text: string, tokens?: number) => {
      const stored = loadChatSessions();
      const session = findChatSession(stored, sessionId);
      if (!session) {
        if (latest.current.activeId === null || latest.current.activeId === sessionId) {
          const createdAt = new Date().toISOString();
          setMessages((shown) => [
            ...shown,
            { id: createId('msg'), role: 'assistant', text, createdAt },
          ]);
        }
        return;
      }
      let next = appendChatMessage(session, 'assistant', text);
      if (tokens !== undefined) next = addChatUsage(next, tokens);
      save(putChatSession(stored, next));
      if (latest.current.activeId === sessionId) setMessages(next.messages);
    },
    [save],
  );

  const send = useCallback(async () => {
    const text = composer.trim();
    if (!text || preparing || runner.busy || runner.pending || !activePick) return;
    const { store: current } = latest.current;
    const { prefs } = current;
    const resolved = profileOfChatPick(prefs, activePick);
    const provider: ChatSessionProvider | undefined = resolved.entry
      ? { kind: resolved.kind, providerId: resolved.entry.id, label: resolved.entry.label }
      : undefined;

    const fields = { scope, styleLabel, styleInstruction, ...(provider ? { provider } : {}) };
    let session = active
      ? patchChatSession(active, fields)
      : createChatSession({ ...fields, firstUserMessage: text });
    session = appendChatMessage(session, 'user', text);
    const list = putChatSession(sessions, session);
    setSessions(list);
    // The list goes to storage a moment later, once the request is on its way (it waits for an
    // approval token from the host first): with many stored chats, writing them all takes longer
    // than everything else before sending. A reply or a failure, which reads the stored list
    // again, writes it first.
    let stored = false;
    const storeList = () => {
      if (stored) return;
      stored = true;
      save(list);
    };
    setTimeout(storeList, storeDelayMs);
    const reply = (said: string, tokens?: number) => {
      storeList();
      answer(session.id, said, tokens);
    };
    setActiveId(session.id);
    latest.current.activeId = session.id;
    setMessages(session.messages);
    setComposer('');
    setPreparing(true);
    const sessionId = session.id;
    try {
      if (!resolved.entry) {
        reply(chatTexts.chooseProfile);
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
        recentConversation: session.messages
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
        reply(comfort.message ?? chatTexts.chooseProfile);
        return;
      }
      const perSession = prefs.chat.cloudConsentMode === 'perSession';
      setPreparing(false);
      const outcome = await runner.request(draft, resolved, {
        consentMode: perSession ? 'session' : 'single',
        consentGiven: perSession && allowed.current.has(sessionId),
      });
      // "Allow for this chat" holds for the chat whatever this first request brings back.
      if (outcome.status === 'answered' || outcome.status === 'failed') {
        if (outcome.consent === 'allowed-for-chat') allowed.current.add(sessionId);
      }
      if (outcome.status === 'answered') {
        reply(outcome.response.text, outcome.draft.contextBudget.estimatedTokens);
      } else if (outcome.status === 'failed') {
        reply(outcome.message);
      }
    } finally {
      storeList();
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
    active,
    sessions,
    dateRange,
    save,
    answer,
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
