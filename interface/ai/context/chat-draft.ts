// A chat message turned into a request draft: the scope's entries, window and budget, and the
// chat prompt text.

import { endOfLocalDay, parseCalendarDate, type Entry } from '../../journal';
import { chatScopeRules, inferTimeWindow } from './chat-scopes';
import {
  journalSubset,
  journalTermCounts,
  preparedNewestFirst,
  type ChatContext,
} from './journal-context';
import type { PreparedEntries } from './prepared';
import { buildDraft } from './draft';
import type { AiRequestDraft, ChatScope, ContextEntry, DateRange, ProviderKind } from './types';

export interface ChatTurn {
  role: 'user' | 'assistant';
  text: string;
}

export interface ChatDraftInput {
  message: string;
  /** Every journal entry; the store's list, so that what the journal keeps for it is reused. */
  entries: readonly Entry[];
  providerKind: ProviderKind;
  providerLabel: string;
  scope: ChatScope;
  /** Used by the `dateRange` scope. */
  dateRange?: DateRange;
  /** The reflection style, when there is one. */
  promptInstruction?: string;
  /** The conversation so far; the last ten messages go into the prompt. */
  recentConversation?: readonly ChatTurn[];
  /** The chat screen's own store of the journal's words; without it they are read afresh. */
  context?: ChatContext;
  now?: Date;
}

export const chatPromptLines = {
  intro: 'You are Tamsel, a gentle reflection helper inside a private journal app called Quenby.',
  boundaries: 'Do not diagnose, score, judge, or tell the user what their writing means.',
  tone: "Use tentative language, such as 'you might want to' or 'does this feel accurate?'",
  noConversation: 'No previous chat messages.',
} as const;

const conversationLength = 10;

function boundOf(text: string | undefined): string | undefined {
  const trimmed = text?.trim();
  return trimmed ? trimmed : undefined;
}

/** The chat prompt text, one line per part, a part left out when it has nothing to say. */
export function chatPrompt(input: {
  message: string;
  scope: ChatScope;
  dateRange?: DateRange;
  promptInstruction?: string;
  recentConversation?: readonly ChatTurn[];
}): string {
  const lines: string[] = [
    chatPromptLines.intro,
    chatPromptLines.boundaries,
    chatPromptLines.tone,
    `Chat scope: ${chatScopeRules[input.scope].promptLabel}.`,
  ];
  if (input.scope === 'dateRange') {
    const from = boundOf(input.dateRange?.from);
    const to = boundOf(input.dateRange?.to);
    if (from || to) lines.push(`Selected dates: ${from ?? 'beginning'} to ${to ?? 'today'}.`);
  }
  const instruction = input.promptInstruction?.trim();
  if (instruction) lines.push(`Reflection style: ${instruction}`);
  const turns = (input.recentConversation ?? []).slice(-conversationLength);
  lines.push(
    turns.length > 0
      ? `Recent conversation:\n${turns
          .map((turn) => `${turn.role === 'assistant' ? 'Tamsel' : 'User'}: ${turn.text}`)
          .join('\n')}`
      : `Recent conversation:\n${chatPromptLines.noConversation}`,
  );
  lines.push(`User message: ${input.message}`);
  return lines.join('\n');
}

function inDateRange(prepared: PreparedEntries, range: DateRange | undefined): PreparedEntries {
  const fromText = boundOf(range?.from);
  const toText = boundOf(range?.to);
  // A bound that names no day is as open as a missing one.
  const from = (fromText ? parseCalendarDate(fromText)?.getTime() : undefined) ?? -Infinity;
  const toDay = toText ? parseCalendarDate(toText) : undefined;
  const to = toDay ? endOfLocalDay(toDay).getTime() : Infinity;
  const places: number[] = [];
  // An entry without a valid creation time fails both comparisons and is dropped.
  prepared.times.forEach((time, at) => {
    if (time >= from && time <= to) places.push(at);
  });
  return journalSubset(prepared, places);
}

/** The request draft of one chat message. */
export function buildChatDraft(input: ChatDraftInput): AiRequestDraft {
  const rule = chatScopeRules[input.scope];
  let entries: readonly ContextEntry[] | PreparedEntries = [];
  if (input.scope !== 'noJournalContext') {
    entries = preparedNewestFirst(input.entries, input.context);
    if (input.scope === 'dateRange') entries = inDateRange(entries, input.dateRange);
  }
  const timeWindowDays =
    input.scope === 'relevant' ? inferTimeWindow(input.message) : rule.timeWindowDays;
  return buildDraft({
    permission: {
      featureId: 'chat',
      mode: input.providerKind === 'local' ? 'localOnly' : 'cloudWithConfirmation',
    },
    prompt: chatPrompt(input),
    queryText: input.message,
    entries,
    providerLabel: input.providerLabel,
    policy: { ...rule.policy, ...(timeWindowDays !== undefined ? { timeWindowDays } : {}) },
    now: input.now,
    termScreen: journalTermCounts,
  });
}
