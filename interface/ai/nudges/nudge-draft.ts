// What one nudge request carries: the instruction, and at most a little journal text.

import { bodyHasContent, plainTextFromBody, type Entry } from '../../journal';
import {
  buildDraft,
  contextEntryOf,
  contextImageLabel,
  type AiRequestDraft,
  type ContextEntry,
  type SelectionPolicy,
} from '../context';
import type { NudgeScope, NudgeTrigger, ProviderKind } from '../prefs';

/** The draft being written on the new-entry screen. */
export interface WritingDraft {
  title: string;
  /** The body's HTML (or plain text). */
  body: string;
  date: Date;
}

export const currentDraftId = 'current-draft';
const currentDraftTitle = 'Current draft';
/** How many recent entries a local themes nudge may look at. */
export const themesEntryCount = 6;

/** The draft as a context entry, or none when it has neither title nor body text. */
export function currentDraftContextEntry(draft: WritingDraft): ContextEntry | null {
  const title = draft.title.trim();
  const body = plainTextFromBody(draft.body, contextImageLabel).trim();
  const text = [title, body]
    .filter((part) => part !== '')
    .join('\n\n')
    .trim();
  if (text === '') return null;
  const time = draft.date.getTime();
  return {
    id: currentDraftId,
    title: title || currentDraftTitle,
    body: text,
    createdAt: Number.isNaN(time) ? '' : draft.date.toISOString(),
    journalId: '',
    tags: [],
    private: false,
    locked: false,
    excludedFromAi: false,
  };
}

function lastLine(scope: NudgeScope, kind: ProviderKind, hasBody: boolean): string {
  if (scope === 'excerpts') {
    return hasBody
      ? 'Use only the approved current draft excerpt as context.'
      : 'No current draft text is included yet; offer a broad starting point.';
  }
  return kind === 'local'
    ? 'Use recent approved entries only for broad themes. Do not quote or name specifics.'
    : 'No journal text is included for this cloud nudge; offer a broad starting point.';
}

/** The nine lines of a nudge's prompt. */
export function nudgePrompt(
  scope: NudgeScope,
  trigger: NudgeTrigger,
  kind: ProviderKind,
  body: string,
): string {
  return [
    'You are Tamsel, a gentle reflection companion inside a private journal app.',
    'Write exactly one short pre-writing nudge: one sentence, or one gentle question.',
    'Do not diagnose, score, judge, or tell the user what their writing means.',
    'Do not summarize the user. Do not claim you detected a mood or pattern.',
    "Use tentative language, such as 'you might want to' or 'does this feel worth writing about?'",
    'The nudge should feel like an optional doorway into writing, not advice.',
    `Trigger: ${trigger}.`,
    `Nudge scope: ${scope}.`,
    lastLine(scope, kind, scope === 'excerpts' && bodyHasContent(body)),
  ].join('\n');
}

export interface NudgeDraftInput {
  draft: WritingDraft;
  scope: NudgeScope;
  trigger: NudgeTrigger;
  /** Every journal entry; only a local themes nudge looks at them. */
  entries: readonly Entry[];
  providerKind: ProviderKind;
  providerLabel?: string;
  now?: Date;
}

function nudgePolicy(scope: NudgeScope, kind: ProviderKind): Partial<SelectionPolicy> {
  if (scope === 'excerpts') return { maxEntries: 1, maxCharactersPerEntry: 900 };
  return { maxEntries: kind === 'local' ? themesEntryCount : 0, maxCharactersPerEntry: 700 };
}

function createdTime(entry: Entry): number {
  const time = Date.parse(entry.createdAt || entry.date);
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/** The `count` most recently created entries, newest first (ties in list order). */
function newestEntries(entries: readonly Entry[], count: number): Entry[] {
  const newest: { entry: Entry; time: number }[] = [];
  for (const entry of entries) {
    const time = createdTime(entry);
    if (newest.length === count && time <= newest[count - 1]!.time) continue;
    let at = newest.length;
    while (at > 0 && newest[at - 1]!.time < time) at -= 1;
    newest.splice(at, 0, { entry, time });
    if (newest.length > count) newest.pop();
  }
  return newest.map((item) => item.entry);
}

function nudgeContext(input: NudgeDraftInput): readonly ContextEntry[] {
  if (input.scope === 'excerpts') {
    const current = currentDraftContextEntry(input.draft);
    return current ? [current] : [];
  }
  // Cloud themes nudges carry no journal text at all; local ones look at the newest few entries,
  // which the selection then screens by the privacy rules like any other request.
  if (input.providerKind === 'cloud') return [];
  return newestEntries(input.entries, themesEntryCount).map(contextEntryOf);
}

/** Builds the request draft of one nudge. */
export function buildNudgeDraft(input: NudgeDraftInput): AiRequestDraft {
  const prompt = nudgePrompt(input.scope, input.trigger, input.providerKind, input.draft.body);
  return buildDraft({
    permission: {
      featureId: 'nudges',
      mode: input.providerKind === 'local' ? 'localOnly' : 'cloudWithConfirmation',
    },
    prompt,
    queryText: prompt,
    entries: nudgeContext(input),
    ...(input.providerLabel !== undefined ? { providerLabel: input.providerLabel } : {}),
    policy: nudgePolicy(input.scope, input.providerKind),
    ...(input.now ? { now: input.now } : {}),
  });
}
