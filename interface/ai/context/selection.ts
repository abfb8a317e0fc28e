// The one place that decides which journal text an AI request may carry. Private, locked and
// AI-excluded entries are turned away here, and everything that counts or sends entries for the
// AI features (requests, the chat preview, the journal-for-AI file) asks this module.

import { excerpt } from './excerpt';
import { resolvePolicy } from './policy';
import { prepareEntries, type PreparedEntries } from './prepared';
import { fullRanking, lazyRanking, type RankingInput } from './ranking';
import { estimateTokens } from './tokens';
import type {
  ContextBudget,
  ContextEntry,
  ContextItem,
  ExcludedContextItem,
  ExclusionReason,
  SelectionPolicy,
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

// Which entries of a prepared list the privacy rules (or an empty text) keep out is worked out
// once per list and policy: the journal's prepared list is kept per entry list, so a chat works
// this out once, not per message.
interface PrivacySplit {
  /** Shared by every selection over the list, so frozen. */
  excluded: readonly ExcludedContextItem[];
  /** Places of the entries the privacy rules let through and that have text. */
  admitted: Int32Array;
}

const privacySplits = new WeakMap<PreparedEntries, Map<string, PrivacySplit>>();

function privacySplitOf(
  prepared: PreparedEntries,
  policy: Pick<SelectionPolicy, 'includePrivate' | 'includeLocked'>,
): PrivacySplit {
  let splits = privacySplits.get(prepared);
  if (!splits) {
    splits = new Map();
    privacySplits.set(prepared, splits);
  }
  const key = `${policy.includePrivate}|${policy.includeLocked}`;
  let split = splits.get(key);
  if (!split) {
    const excluded: ExcludedContextItem[] = [];
    const admitted: number[] = [];
    prepared.heads.forEach((entry, at) => {
      const reason =
        privacyExclusion(entry, policy) ?? (prepared.hasText(at) ? undefined : 'empty');
      if (reason) {
        excluded.push(
          Object.freeze({ entryId: entry.id, title: contextTitle(entry.title), reason }),
        );
      } else {
        admitted.push(at);
      }
    });
    split = { excluded, admitted: Int32Array.from(admitted) };
    splits.set(key, split);
  }
  return split;
}

/** How often each term occurs in each entry's body, worked out without reading the bodies. */
export interface TermMatches {
  /** Per term, per entry: occurrences in the body, counting at most six. */
  bodyCounts: readonly Uint8Array[];
}

/** A source's own way to count terms in its bodies; undefined when it has none for these. */
export type TermScreen = (
  terms: readonly string[],
  prepared: PreparedEntries,
) => TermMatches | undefined;

// Below this many eligible entries, reading their bodies costs less than counting in the index.
const screenFrom = 200;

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

const dayMs = 86_400_000;

// Bit i of an entry's mask: it holds term i in its body, title or tags.
function masksOf(
  matches: TermMatches,
  terms: readonly string[],
  prepared: PreparedEntries,
  eligible: Int32Array,
): Uint32Array {
  return Uint32Array.from(eligible, (at) => {
    let mask = 0;
    terms.forEach((term, index) => {
      if (
        matches.bodyCounts[index]![at]! > 0 ||
        prepared.lowerTitle(at).includes(term) ||
        prepared.lowerTags(at).includes(term)
      ) {
        mask |= 1 << index;
      }
    });
    return mask;
  });
}

function roundScore(score: number): number {
  return Math.round(score * 100) / 100;
}

/** Chooses the context of one request from the entries, taken in the given order. */
export function selectContext(
  source: readonly ContextEntry[] | PreparedEntries,
  terms: readonly string[],
  policyOverrides: Partial<SelectionPolicy> = {},
  options: SelectionOptions = {},
): Selection {
  const prepared = 'times' in source ? source : prepareEntries(source);
  const { heads, times } = prepared;
  const policy = resolvePolicy(policyOverrides);
  const now = (options.now ?? new Date()).getTime();
  const windowStart =
    policy.timeWindowDays === undefined ? undefined : now - policy.timeWindowDays * dayMs;

  const split = privacySplitOf(prepared, policy);
  const excludedContext = [...split.excluded];
  let skippedForTimeWindowCount = 0;
  let eligible: Int32Array = split.admitted;
  if (windowStart !== undefined) {
    // An entry without a valid creation time passes the window.
    eligible = split.admitted.filter((at) => !(times[at]! < windowStart));
    skippedForTimeWindowCount = split.admitted.length - eligible.length;
  }

  const count = eligible.length;
  const readsTerms = policy.strategy === 'relevant' && terms.length > 0;
  const matches =
    options.termScreen && readsTerms && terms.length <= 32 && count >= screenFrom
      ? options.termScreen(terms, prepared)
      : undefined;
  const termIndex = new Map(terms.map((term, index) => [term, index]));
  const rankingInput: RankingInput = {
    count,
    times: Float64Array.from(eligible, (at) => times[at]!),
    title: (place) => prepared.lowerTitle(eligible[place]!),
    tags: (place) => prepared.lowerTags(eligible[place]!),
    countInBody: matches
      ? (place, term, cap) =>
          Math.min(cap, matches.bodyCounts[termIndex.get(term)!]![eligible[place]!]!)
      : (place, term, cap) => prepared.countInBody(eligible[place]!, term, cap),
    terms,
    strategy: policy.strategy,
    now,
    ...(matches ? { masks: masksOf(matches, terms, prepared, eligible) } : {}),
  };
  // Without a relevance floor, entries past the limits are all skipped for budget, whatever
  // their score: only the head of the order needs exact scores.
  const headOnly = readsTerms && terms.length <= 32 && policy.minRelevanceScore <= 0;
  const ranking = headOnly ? lazyRanking(rankingInput) : fullRanking(rankingInput);

  const context: ContextItem[] = [];
  let usedCharacters = 0;
  let skippedForBudgetCount = 0;
  let skippedForRelevanceCount = 0;
  let truncatedCount = 0;
  let offered = 0;
  for (;;) {
    const open = context.length < policy.maxEntries && usedCharacters < policy.maxTotalCharacters;
    if (!open && headOnly) break;
    const place = ranking.next();
    if (place === undefined) break;
    offered += 1;
    if (context.length >= policy.maxEntries) {
      skippedForBudgetCount += 1;
      continue;
    }
    const score = ranking.score(place);
    if (score < policy.minRelevanceScore) {
      skippedForRelevanceCount += 1;
      continue;
    }
    if (usedCharacters >= policy.maxTotalCharacters) {
      skippedForBudgetCount += 1;
      continue;
    }
    const at = eligible[place]!;
    const entry = heads[at]!;
    const whole = prepared.text(at);
    const limit = Math.min(
      policy.maxCharactersPerEntry,
      policy.maxTotalCharacters - usedCharacters,
    );
    const text =
      whole.length <= limit ? whole : excerpt(whole, terms, limit, prepared.lowerText(at));
    if (!text) {
      skippedForBudgetCount += 1;
      continue;
    }
    const truncated = text !== whole;
    if (truncated) truncatedCount += 1;
    usedCharacters += text.length;
    context.push({
      entryId: entry.id,
      title: contextTitle(entry.title),
      text,
      characterCount: text.length,
      originalCharacterCount: whole.length,
      estimatedTokens: estimateTokens(text),
      createdAt: entry.createdAt,
      tags: [...entry.tags],
      score: roundScore(score),
      selectionReason: ranking.reason(place),
      truncated,
    });
  }
  skippedForBudgetCount += count - offered;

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
      candidateCount: heads.length,
      eligibleCount: count,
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
