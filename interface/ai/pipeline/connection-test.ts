// The setup screens' connection check: a fixed prompt, no journal text, never logged.

import { newDraftId, type AiRequestDraft } from '../context';
import type { ResolvedProvider } from '../prefs';
import { userMessageOfError } from './errors';
import { runDraft, type RunOptions } from './run';

export interface ConnectionTestResult {
  ok: boolean;
  providerLabel: string;
  checkedAt: string;
  /** Whole milliseconds from start to answer or failure. */
  latencyMs: number;
  message: string;
}

export const connectionTestPrompt =
  'Connection check. Reply with one short sentence saying the provider is ready. Do not mention journal data.';

/** A ready request with the fixed prompt and no journal context. */
export function connectionTestDraft(provider: ResolvedProvider, now = new Date()): AiRequestDraft {
  return {
    id: newDraftId(),
    featureId: 'chat',
    createdAt: now.toISOString(),
    prompt: connectionTestPrompt,
    mode: provider.kind === 'local' ? 'localOnly' : 'cloudWithConfirmation',
    providerKind: provider.kind,
    ...(provider.entry ? { providerLabel: provider.entry.label } : {}),
    status: 'ready',
    context: [],
    excludedContext: [],
    contextBudget: {
      strategy: 'manual',
      maxEntries: 0,
      maxCharacters: 0,
      usedCharacters: 0,
      estimatedTokens: 24,
      candidateCount: 0,
      eligibleCount: 0,
      includedCount: 0,
      excludedCount: 0,
      skippedForBudgetCount: 0,
      skippedForRelevanceCount: 0,
      skippedForTimeWindowCount: 0,
      truncatedCount: 0,
    },
    warnings: [],
  };
}

/** "850 ms" below a second, else seconds with one decimal: "1.2 s". */
export function latencyText(latencyMs: number): string {
  return latencyMs < 1000 ? `${latencyMs} ms` : `${(latencyMs / 1000).toFixed(1)} s`;
}

export interface ConnectionTestOptions extends RunOptions {
  /** A clock in milliseconds; `performance.now` when not given. */
  clock?: () => number;
}

/** Sends the check to the provider; never fails, and records nothing. */
export async function testConnection(
  provider: ResolvedProvider,
  options: ConnectionTestOptions = {},
): Promise<ConnectionTestResult> {
  const clock = options.clock ?? (() => performance.now());
  const providerLabel = provider.entry?.label ?? '';
  const started = clock();
  let ok: boolean;
  let message: string;
  try {
    await runDraft(connectionTestDraft(provider), provider, options);
    ok = true;
    message = '';
  } catch (error) {
    ok = false;
    message = userMessageOfError(error);
  }
  const latencyMs = Math.max(0, Math.round(clock() - started));
  return {
    ok,
    providerLabel,
    checkedAt: new Date().toISOString(),
    latencyMs,
    message: ok ? `Connected in ${latencyText(latencyMs)}. No journal text was sent.` : message,
  };
}
