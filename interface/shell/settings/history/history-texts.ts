// What the request history says about a record, and the file it exports.

import type { ContextBudget, RequestLogRecord } from '../../../ai';
import { formatNumber, type Language } from '../../../ui';
import { helperStrings } from '../helpers/strings';
import { historyStrings } from './strings';

/** The name of the feature that sent a request, as the AI Helpers tab names it. */
export function featureName(featureId: RequestLogRecord['featureId'], language: Language = 'en') {
  const { features } = helperStrings.tableIn(language);
  return featureId === 'chat' ? features.chat : features.nudges;
}

/** "5m ago", "3h ago", "2d ago": each step rounded from the one below it. */
export function relativeTime(timestamp: number, now: number, language: Language = 'en'): string {
  const { plural } = historyStrings.textIn(language);
  // A record stamped a little ahead of this clock (another machine's time) reads as just now.
  const minutes = Math.max(0, Math.round((now - timestamp) / 60_000));
  if (minutes < 60) return plural('ago.minutes', minutes);
  const hours = Math.round(minutes / 60);
  if (hours < 24) return plural('ago.hours', hours);
  return plural('ago.days', Math.round(hours / 24));
}

/** "Included 3 of 5 eligible entries · about 412 tokens." and what stayed out or was cut. */
export function budgetText(budget: ContextBudget, language: Language = 'en'): string {
  const { t, plural } = historyStrings.textIn(language);
  const number = (value: number) => formatNumber(language, value);
  let text = t('budget.included', {
    included: number(budget.includedCount),
    eligible: number(budget.eligibleCount),
    tokens: number(budget.estimatedTokens),
  });
  if (budget.skippedForBudgetCount > 0) {
    text += ` ${plural('budget.skipped', budget.skippedForBudgetCount)}`;
  }
  if (budget.truncatedCount > 0) {
    text += ` ${plural('budget.shortened', budget.truncatedCount)}`;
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
