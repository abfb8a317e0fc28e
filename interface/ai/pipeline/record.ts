// A finished run and the request log: only successful runs leave a trace.

import type { AiRequestDraft } from '../context';
import {
  historyEntryProvider,
  requestSummary,
  type AiHistoryEntry,
  type ResolvedProvider,
} from '../prefs';
import { sendDraft, type AiResponse, type RunOptions } from './run';

/** The log's entry for a draft and its reply; `sentText` is the approved text as sent. */
export function historyEntryOf(
  draft: AiRequestDraft,
  response: AiResponse,
  sentText: string,
): AiHistoryEntry {
  return {
    id: response.id,
    featureId: draft.featureId,
    timestamp: Date.parse(response.createdAt),
    provider: historyEntryProvider(draft, response),
    summary: requestSummary({
      contextCount: draft.context.length,
      excludedCount: draft.contextBudget.excludedCount,
      estimatedTokens: draft.contextBudget.estimatedTokens,
    }),
    fullText: sentText,
    responseText: response.text,
    contextBudget: draft.contextBudget,
  };
}

export interface RunAndRecordOptions extends RunOptions {
  /** Puts the entry into the request log: the preferences store's `addAiHistoryEntry`. */
  record(entry: AiHistoryEntry): void;
}

/** Runs the draft and, when a reply came, records it in the request log. */
export async function runAndRecord(
  draft: AiRequestDraft,
  provider: ResolvedProvider | null | undefined,
  options: RunAndRecordOptions,
): Promise<{ response: AiResponse; historyEntry: AiHistoryEntry }> {
  const { response, sentText } = await sendDraft(draft, provider, options);
  const historyEntry = historyEntryOf(draft, response, sentText);
  options.record(historyEntry);
  return { response, historyEntry };
}
