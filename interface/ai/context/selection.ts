// The one place that decides which journal text an AI request may carry. Private, locked and
// AI-excluded entries are turned away here, and everything that counts or sends entries for the
// AI features (requests, the chat preview, the journal-for-AI file) asks this module.

import { excerpt } from './excerpt';
import { resolvePolicy } from './policy';
import { orderRanked, scoreEntry, type ScoredTexts } from './scoring';
import { estimateTokens } from './tokens';
import type {
  ContextBudget,
  ContextEntry,
  ContextItem,
  ExcludedContextItem,
  ExclusionReason,
  SelectionPolicy,
  SelectionReason,
} from './types';

export const untitledEntryTitle = 'Untitled entry';

/** The flags that keep an entry away from every AI feature. */
export interface PrivacyFlags {
  readonly private: boolean;
  readonly locked: boolean;
  readonly excludedFromAi: boolean;
}

/**
 * Why the privacy rules keep an entry out, or undefined when they let it through. Excluded from
 * AI wins over private, private over locked.
 */
export function privacyExclusion(
  entry: PrivacyFlags,
  policy: Pick<SelectionPolicy, 'includePrivate' | 'includeLocked'> = {
    includePrivate: false,
    includeLocked: false,
  },
): Exclude<ExclusionReason, 'empty'> | undefined {
  if (entry.excludedFromAi) return 'excluded';
  if (entry.private && !policy.includePrivate) return 'private';
  if (entry.locked && !policy.includeLocked) return 'locked';
  return undefined;
}

/** Whether the privacy rules keep this entry away from every AI feature. */
export function isWithheldFromAi(entry: PrivacyFlags): boolean {
  return privacyExclusion(entry) !== undefined;
}

/** The title a request shows for an entry: trimmed, or "Untitled entry". */
export function contextTitle(title: string): string {
  return title.trim() || untitledEntryTitle;
}

// What the selection works out for a context entry is kept with it: context entries are made
// once per entry object and never change, so later requests over the same journal reuse it.
interface Derived extends ScoredTexts {
  /** Creation time in milliseconds, NaN when not valid. */
  readonly time: number;
  /** The trimmed body. */
  readonly text: string;
}

const derivedTexts = new WeakMap<ContextEntry, Derived>();

function derivedOf(entry: ContextEntry): Derived {
  let known = derivedTexts.get(entry);
  if (!known) {
    let title: string | undefined;
    let tags: string | undefined;
    let body: string | undefined;
    const text = entry.body.trim();
    known = {
      time: Date.parse(entry.createdAt),
      text,
      title: () => (title ??= entry.title.toLocaleLowerCase()),
      tags: () => (tags ??= entry.tags.join(' ').toLocaleLowerCase()),
      body: () => (body ??= text.toLocaleLowerCase()),
    };
    derivedTexts.set(entry, known);
  }
  return known;
}

/**
 * Tells, for a term, which entries certainly do not hold it in their title, tags or body, so
 * that scoring need not read them. Undefined for a term means: read every entry.
 */
export type TermScreen = (term: string) => ((entry: ContextEntry) => boolean) | undefined;

export interface SelectionOptions {
  /** The prompt text; its length counts toward the token estimate. */
  prompt?: string;
  now?: Date;
  termScreen?: TermScreen;
}

export interface Selection {
  context: ContextItem[];
  excludedContext: ExcludedContextItem[];
  contextBudget: ContextBudget;
}

interface Candidate {
  entry: ContextEntry;
  derived: Derived;
  score: number;
  reason: SelectionReason;
  time: number;
}

const dayMs = 86_400_000;

function roundScore(score: number): number {
  return Math.round(score * 100) / 100;
}

/** Chooses the context of one request from `entries` (in the given order). */
export function selectContext(
  entries: readonly ContextEntry[],
  terms: readonly string[],
  policyOverrides: Partial<SelectionPolicy> = {},
  options: SelectionOptions = {},
): Selection {
  const policy = resolvePolicy(policyOverrides);
  const now = (options.now ?? new Date()).getTime();
  const windowStart =
    policy.timeWindowDays === undefined ? undefined : now - policy.timeWindowDays * dayMs;

  const excludedContext: ExcludedContextItem[] = [];
  let skippedForTimeWindowCount = 0;
  const eligible: Candidate[] = [];
  for (const entry of entries) {
    const derived = derivedOf(entry);
    const reason = privacyExclusion(entry, policy) ?? (derived.text ? undefined : 'empty');
    if (reason) {
      excludedContext.push({ entryId: entry.id, title: contextTitle(entry.title), reason });
      continue;
    }
    // An entry without a valid creation time passes the window.
    if (windowStart !== undefined && derived.time < windowStart) {
      skippedForTimeWindowCount += 1;
      continue;
    }
    eligible.push({ entry, derived, score: 0, reason: 'recent', time: derived.time });
  }

  const screens =
    options.termScreen && policy.strategy === 'relevant'
      ? terms.map((term) => options.termScreen!(term))
      : [];
  for (const candidate of eligible) {
    const { entry, derived } = candidate;
    const mayHold =
      screens.length > 0 ? (index: number) => screens[index]?.(entry) ?? true : undefined;
    const { score, reason } = scoreEntry(
      derived,
      derived.time,
      terms,
      policy.strategy,
      now,
      mayHold,
    );
    candidate.score = score;
    candidate.reason = reason;
  }
  orderRanked(eligible, policy.strategy);

  const context: ContextItem[] = [];
  let usedCharacters = 0;
  let skippedForBudgetCount = 0;
  let skippedForRelevanceCount = 0;
  let truncatedCount = 0;
  for (const { entry, derived, score, reason } of eligible) {
    if (context.length >= policy.maxEntries) {
      skippedForBudgetCount += 1;
      continue;
    }
    if (score < policy.minRelevanceScore) {
      skippedForRelevanceCount += 1;
      continue;
    }
    if (usedCharacters >= policy.maxTotalCharacters) {
      skippedForBudgetCount += 1;
      continue;
    }
    const limit = Math.min(
      policy.maxCharactersPerEntry,
      policy.maxTotalCharacters - usedCharacters,
    );
    const text =
      derived.text.length <= limit
        ? derived.text
        : excerpt(derived.text, terms, limit, derived.body());
    if (!text) {
      skippedForBudgetCount += 1;
      continue;
    }
    const truncated = text !== derived.text;
    if (truncated) truncatedCount += 1;
    usedCharacters += text.length;
    context.push({
      entryId: entry.id,
      title: contextTitle(entry.title),
      text,
      characterCount: text.length,
      originalCharacterCount: derived.text.length,
      estimatedTokens: estimateTokens(text),
      createdAt: entry.createdAt,
      tags: [...entry.tags],
      score: roundScore(score),
      selectionReason: reason,
      truncated,
    });
  }

  const prompt = options.prompt ?? '';
  return {
    context,
    excludedContext,
    contextBudget: {
      strategy: policy.strategy,
      maxEntries: policy.maxEntries,
      maxCharacters: policy.maxTotalCharacters,
      usedCharacters,
      estimatedTokens: estimateTokens(usedCharacters + prompt.length),
      candidateCount: entries.length,
      eligibleCount: eligible.length,
      includedCount: context.length,
      excludedCount: excludedContext.length,
      skippedForBudgetCount,
      skippedForRelevanceCount,
      skippedForTimeWindowCount,
      truncatedCount,
      ...(policy.timeWindowDays !== undefined ? { timeWindowDays: policy.timeWindowDays } : {}),
    },
  };
}
