// The request log: one record for every AI request that was sent, newest first.

import type {
  AiHistoryEntry,
  ProviderKind,
  RequestLogRecord,
  RequestProvider,
} from './ai-prefs-record';
import { newPrefsId } from './ids';

export interface RequestSummaryCounts {
  /** Context items sent. */
  contextCount: number;
  /** Entries left out (private, locked, excluded from AI, empty). */
  excludedCount: number;
  /** The request's token estimate. */
  estimatedTokens: number;
}

/** "Shared: 2 approved context items; excluded 1 · about 412 tokens." */
export function requestSummary({
  contextCount,
  excludedCount,
  estimatedTokens,
}: RequestSummaryCounts): string {
  const items = `${contextCount} approved context item${contextCount === 1 ? '' : 's'}`;
  const excluded = excludedCount === 0 ? '' : `; excluded ${excludedCount}`;
  return `Shared: ${items}${excluded} · about ${estimatedTokens} tokens.`;
}

/**
 * The provider a history entry names: the draft's kind and label, else the response's, else a
 * local provider under the label the preview used.
 */
export function historyEntryProvider(
  draft: { providerKind?: ProviderKind; providerLabel?: string },
  response: { providerKind?: ProviderKind; providerLabel?: string },
): RequestProvider {
  return {
    kind: draft.providerKind ?? response.providerKind ?? 'local',
    label: draft.providerLabel || response.providerLabel || 'Mock local provider',
  };
}

/** The text a record keeps: what was approved and sent, then the reply when one came. */
export function requestFullText(approvedText: string, responseText: string | undefined): string {
  return responseText !== undefined && responseText.trim() !== ''
    ? `${approvedText}\n\nResponse:\n${responseText}`
    : approvedText;
}

/** The log record of a finished request. */
export function requestLogRecord(entry: AiHistoryEntry): RequestLogRecord {
  const record: RequestLogRecord = {
    id: entry.id,
    featureId: entry.featureId,
    timestamp: entry.timestamp,
    provider: { kind: entry.provider.kind, label: entry.provider.label },
    summary: entry.summary,
    fullText: requestFullText(entry.fullText, entry.responseText),
  };
  if (entry.contextBudget) record.contextBudget = entry.contextBudget;
  return record;
}

const minute = 60 * 1000;

/** Two records that show what the log keeps, offered while the log is empty. */
export function sampleRequestRecords(now: number): RequestLogRecord[] {
  return [
    {
      id: newPrefsId(),
      featureId: 'chat',
      timestamp: now - 30 * minute,
      provider: { kind: 'cloud', label: 'OpenAI' },
      summary: 'Shared: your message + entries you added as context.',
      fullText:
        "User: What did I mean by 'calm' on Sunday?\n\n[Added context: 'Sunday walk' — walked by the river, felt calm for the first time this week.]",
    },
    {
      id: newPrefsId(),
      featureId: 'nudges',
      timestamp: now - 6 * 60 * minute,
      provider: { kind: 'local', label: 'Ollama · llama3' },
      summary: 'Shared: themes from the last 3 entries.',
      fullText: 'Themes bundle (redacted preview).',
    },
  ];
}
