// Monthly token accounting over the request log, and the comfort check a chat runs before sending.

import type { RequestLogRecord } from './ai-prefs-record';

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

/** Midnight, local time, on the first day of the month `now` falls in. */
export function startOfLocalMonth(now: Date): number {
  return new Date(now.getFullYear(), now.getMonth(), 1).getTime();
}

/**
 * Estimated tokens of this month's chat requests: the sum of their `contextBudget.estimatedTokens`
 * (0 where absent), counting records from the first day of the month at 00:00 local time. Nudges
 * do not count.
 */
export function monthlyChatTokenUsage(
  requests: readonly RequestLogRecord[],
  now: Date = new Date(),
): number {
  const start = startOfLocalMonth(now);
  let used = 0;
  for (const record of requests) {
    if (record.featureId !== 'chat') continue;
    if (!(finiteOr(record.timestamp, -Infinity) >= start)) continue;
    used += Math.max(0, finiteOr(record.contextBudget?.estimatedTokens, 0));
  }
  return used;
}

export interface ComfortCheckInput {
  requests: readonly RequestLogRecord[];
  /** The new request's estimate (of the text sent, never the reply). */
  estimatedTokens: number;
  /** The chat settings' `monthlyTokenLimit`. */
  limit: number | undefined;
  now?: Date;
  /** The locale whose digit grouping the message uses; the page's own when absent. */
  locale?: string | readonly string[];
}

export interface ComfortCheck {
  ok: boolean;
  limit: number;
  used: number;
  projected: number;
  remaining: number;
  estimate: number;
  /** Why the request was stopped; absent when it may go. */
  message?: string;
}

/** Whether a chat request stays within the monthly comfort limit, and what to say when not. */
export function checkMonthlyComfort({
  requests,
  estimatedTokens,
  limit: setting,
  now = new Date(),
  locale,
}: ComfortCheckInput): ComfortCheck {
  const limit = Math.max(1, Math.round(finiteOr(setting, 1)));
  const used = monthlyChatTokenUsage(requests, now);
  const estimate = Math.max(0, Math.round(finiteOr(estimatedTokens, 0)));
  const projected = used + estimate;
  const remaining = Math.max(0, limit - used);
  const check: ComfortCheck = {
    ok: projected <= limit,
    limit,
    used,
    projected,
    remaining,
    estimate,
  };
  if (!check.ok) {
    const digits = new Intl.NumberFormat(locale as string | string[] | undefined);
    check.message =
      'This chat would pass your monthly comfort limit. Nothing was sent. You have about ' +
      digits.format(remaining) +
      ' tokens left this month, and this request is estimated at ' +
      digits.format(estimate) +
      '. You can raise the limit in Settings.';
  }
  return check;
}
