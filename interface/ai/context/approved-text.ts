// The one rendering of a draft into the text the user approves: the consent dialog shows this
// string, the request sends it as the user message, and the request log keeps it.

import type { AiRequestDraft, ContextBudget, ContextItem } from './types';

export const noJournalContextText = 'No journal context included.';

/** One sentence on what the selection took. */
export function selectionSummary(budget: ContextBudget): string {
  const window =
    budget.timeWindowDays !== undefined ? ` from about ${budget.timeWindowDays} days` : '';
  return `Included ${budget.includedCount} of ${budget.eligibleCount} eligible entries${window}, about ${budget.estimatedTokens} tokens.`;
}

function itemHeader(item: ContextItem): string {
  const details: string[] = [];
  // The UTC calendar date of the creation time.
  if (item.createdAt) details.push(`date: ${item.createdAt.slice(0, 10)}`);
  if (item.tags.length > 0) details.push(`tags: ${item.tags.join(', ')}`);
  if (item.truncated) details.push('excerpt');
  return details.length > 0 ? `[${item.title} · ${details.join(' · ')}]` : `[${item.title}]`;
}

/** The exact text that is shown for approval, sent, and logged. */
export function approvedRequestText(
  draft: Pick<AiRequestDraft, 'prompt' | 'context' | 'contextBudget'>,
): string {
  const context =
    draft.context.length > 0
      ? draft.context.map((item) => `${itemHeader(item)}\n${item.text}`).join('\n\n---\n\n')
      : noJournalContextText;
  return `Prompt:\n${draft.prompt}\n\nContext selection:\n${selectionSummary(draft.contextBudget)}\n\nContext:\n${context}`;
}
