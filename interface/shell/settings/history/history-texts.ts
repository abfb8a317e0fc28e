// What the request history says about a record, and the file it exports.

import type { ContextBudget, RequestLogRecord } from '../../../ai';

/** "5m ago", "3h ago", "2d ago": each step rounded from the one below it. */
export function relativeTime(timestamp: number, now: number): string {
  // A record stamped a little ahead of this clock (another machine's time) reads as just now.
  const minutes = Math.max(0, Math.round((now - timestamp) / 60_000));
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.round(hours / 24)}d ago`;
}

/** "Included 3 of 5 eligible entries · about 412 tokens." and what stayed out or was cut. */
export function budgetText(budget: ContextBudget): string {
  let text =
    `Included ${budget.includedCount} of ${budget.eligibleCount} eligible entries · about ` +
    `${budget.estimatedTokens} tokens.`;
  if (budget.skippedForBudgetCount > 0) {
    text += ` ${budget.skippedForBudgetCount} stayed out to keep the request small.`;
  }
  if (budget.truncatedCount > 0) {
    const noun = budget.truncatedCount === 1 ? 'entry was' : 'entries were';
    text += ` ${budget.truncatedCount} ${noun} shortened.`;
  }
  return text;
}

export interface HistoryFile {
  fileName: string;
  mimeType: string;
  text: string;
}

/** The whole log as a file for the user, named for today's date in UTC. */
export function historyFile(requests: readonly RequestLogRecord[], now: Date): HistoryFile {
  const exportedAt = now.toISOString();
  return {
    fileName: `quenby-ai-history-${exportedAt.slice(0, 10)}.json`,
    mimeType: 'application/json;charset=utf-8',
    text: JSON.stringify({ exportedAt, kind: 'quenby-ai-request-history', requests }, null, 2),
  };
}

export const historyTexts = {
  emptyTitle: 'Nothing here yet.',
  emptyText:
    "AI hasn't been used. When it is, every request appears here — with the exact text that was shared.",
  samples: 'See sample entries',
  view: 'View',
  /** The View button's name: what it opens. */
  viewName: (feature: string, when: string) => `View ${feature} request, ${when}`,
  export: 'Export history (.json)',
  clear: 'Clear all',
  clearTitle: 'Clear all request history?',
  clearBody:
    'This removes every AI request record on this device, with the text that was shared. Saved chats stay.',
  clearCancel: 'Cancel',
  copy: 'Copy',
  copied: 'Copied',
  copyFailed: 'The text could not be copied to the clipboard.',
  remove: 'Delete from history',
  sentTo: (label: string, when: string) => `Sent to ${label} · ${when}`,
} as const;
