// The records of one AI request before it is sent: what was chosen from the journal, what stayed
// out and why, the figures of the selection, and the consent status.

import type { AiFeatureId, ChatScope, ContextBudget, ProviderKind } from '../prefs';

// The selection's figures travel into the request log, so their record lives with it.
export type { AiFeatureId, ChatScope, ContextBudget, ProviderKind };

/** The journal text one request may draw on, made from an entry at the moment of the request. */
export interface ContextEntry {
  readonly id: string;
  readonly title: string;
  /** The body as plain text; pictures read "[Image included, not readable as text]". */
  readonly body: string;
  /** ISO time; the entry's creation time, or its date when that is missing. */
  readonly createdAt: string;
  readonly journalId: string;
  /** Topic ids. */
  readonly tags: readonly string[];
  readonly private: boolean;
  readonly locked: boolean;
  readonly excludedFromAi: boolean;
}

export type SelectionStrategy = 'relevant' | 'newest' | 'manual';

export interface SelectionPolicy {
  /** No caller turns this on. */
  includePrivate: boolean;
  /** No caller turns this on. */
  includeLocked: boolean;
  maxEntries: number;
  maxCharactersPerEntry: number;
  maxTotalCharacters: number;
  strategy: SelectionStrategy;
  minRelevanceScore: number;
  /** Only entries created within this many days before now are eligible. */
  timeWindowDays?: number;
}

export type SelectionReason = 'manual' | 'recent' | 'relevant';

export interface ContextItem {
  entryId: string;
  /** The trimmed title, or "Untitled entry". */
  title: string;
  /** The excerpt. */
  text: string;
  characterCount: number;
  /** Length of the whole plain-text body. */
  originalCharacterCount: number;
  estimatedTokens: number;
  createdAt: string;
  tags: string[];
  /** Rounded to two decimals. */
  score: number;
  selectionReason: SelectionReason;
  /** The excerpt does not hold the whole body. */
  truncated: boolean;
}

export type ExclusionReason = 'excluded' | 'private' | 'locked' | 'empty';

export interface ExcludedContextItem {
  entryId: string;
  title: string;
  reason: ExclusionReason;
}

export type PermissionMode = 'off' | 'localOnly' | 'cloudWithConfirmation' | 'askEveryTime';

/** What a feature allows for one request. */
export interface AiPermission {
  featureId: AiFeatureId;
  mode: PermissionMode;
}

export type DraftStatus =
  'ready' | 'needs-cloud-confirmation' | 'needs-provider-choice' | 'blocked';

/**
 * Everything one AI request will carry, built before anything is sent: what the consent dialog
 * shows, what the approved request text is rendered from, and what the request log summarises.
 */
export interface AiRequestDraft {
  readonly id: string;
  readonly featureId: AiFeatureId;
  readonly createdAt: string;
  readonly prompt: string;
  readonly mode: PermissionMode;
  readonly providerKind?: ProviderKind;
  readonly providerLabel?: string;
  readonly status: DraftStatus;
  readonly context: readonly ContextItem[];
  readonly excludedContext: readonly ExcludedContextItem[];
  readonly contextBudget: ContextBudget;
  readonly warnings: readonly string[];
  readonly consentReason?: string;
}

/** Calendar dates as YYYY-MM-DD; a missing bound is open. */
export interface DateRange {
  from?: string;
  to?: string;
}
