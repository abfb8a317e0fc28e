// The AI preferences record stored under norv.aiPrefs, and the records it holds. Provider keys are
// never part of it: a cloud profile carries only the masked form of its key.

/** Helpers that can be switched on one by one. */
export type HelperId = 'nudges';
export const helperIds: readonly HelperId[] = ['nudges'];

/** Where a request goes: the local model service or a cloud vendor. */
export type ProviderKind = 'local' | 'cloud';

/** What nudges may use: broad themes only, or the current draft excerpt. */
export type NudgeScope = 'themes' | 'excerpts';
export const nudgeScopes: readonly NudgeScope[] = ['themes', 'excerpts'];

/** When nudges appear: only when the user asks, or also after a pause while writing. */
export type NudgeTrigger = 'manual' | 'auto';
export const nudgeTriggers: readonly NudgeTrigger[] = ['manual', 'auto'];

export interface HelperSettings {
  enabled: boolean;
  provider: ProviderKind;
  /** The profile used, in the list of the `provider` kind; absent when there is none. */
  providerId?: string;
  scope: NudgeScope;
  trigger: NudgeTrigger;
}

/** The context scopes a chat can use. */
export type ChatScope = 'relevant' | 'last7Days' | 'last30Days' | 'dateRange' | 'noJournalContext';
export const chatScopes: readonly ChatScope[] = [
  'relevant',
  'last7Days',
  'last30Days',
  'dateRange',
  'noJournalContext',
];

export type PromptPresetId =
  'gentleReflection' | 'lifePatterns' | 'weeklyReview' | 'openConversation' | 'custom';

/** One approval covers a whole chat, or every cloud message asks again. */
export type CloudConsentMode = 'perSession' | 'everyMessage';

export interface ChatSettings {
  defaultScope: ChatScope;
  promptPresetId: PromptPresetId;
  /** The instruction used when the preset is `custom`. */
  customPrompt: string;
  cloudConsentMode: CloudConsentMode;
  /** Monthly comfort limit on estimated chat tokens; greater than 0. */
  monthlyTokenLimit: number;
}

export interface LocalProviderProfile {
  id: string;
  kind: 'ollama';
  /** May be empty: the local service then uses its default model. */
  model: string;
  label: string;
}

/** The cloud vendors a request can go to. */
export type CloudVendor =
  'openai' | 'anthropic' | 'google' | 'groq' | 'deepinfra' | 'mistral' | 'openrouter' | 'together';

/**
 * A cloud profile as stored. Its vendor is normally one of `CloudVendor`, but a record written by
 * another version may name a vendor this one does not know: such a profile is kept as it is,
 * shown as not usable and never sent (see `isUsableCloudProfile`).
 */
export interface CloudProviderProfile {
  id: string;
  vendor: string;
  /** The masked key, or "saved separately"; the key itself lives only in the system keychain. */
  keyMasked: string;
  /** Absent or empty: the vendor's default model applies. */
  model?: string;
  label: string;
}

/** A cloud profile whose vendor is known, so requests may be sent with it. */
export interface KnownCloudProviderProfile extends CloudProviderProfile {
  vendor: CloudVendor;
}

/** The features that send AI requests. */
export type AiFeatureId = 'chat' | 'nudges';

/** How the selection of journal context for one request went. */
export interface ContextBudget {
  strategy: 'relevant' | 'newest' | 'manual';
  maxEntries: number;
  maxCharacters: number;
  usedCharacters: number;
  /** Token estimate of the excerpts plus the prompt text. */
  estimatedTokens: number;
  candidateCount: number;
  eligibleCount: number;
  includedCount: number;
  excludedCount: number;
  skippedForBudgetCount: number;
  skippedForRelevanceCount: number;
  skippedForTimeWindowCount: number;
  truncatedCount: number;
  timeWindowDays?: number;
}

export interface RequestProvider {
  kind: ProviderKind;
  /** The profile label shown to the user. */
  label: string;
}

/** One element of the request log: every AI request sent, newest first. */
export interface RequestLogRecord {
  id: string;
  featureId: AiFeatureId;
  /** Milliseconds since the epoch. */
  timestamp: number;
  provider: RequestProvider;
  summary: string;
  /** The approved text as sent, then (when a reply came) a blank line, "Response:" and the reply. */
  fullText: string;
  /** Absent in sample records. */
  contextBudget?: ContextBudget;
}

/** What a finished run hands to the log (built by the request pipeline). */
export interface AiHistoryEntry {
  /** The response's id. */
  id: string;
  featureId: AiFeatureId;
  /** The response's creation time, in milliseconds. */
  timestamp: number;
  provider: RequestProvider;
  summary: string;
  /** The approved request text. */
  fullText: string;
  /** The reply. */
  responseText?: string;
  contextBudget?: ContextBudget;
}

/**
 * The AI preferences record. Members this version does not know (among them the legacy members
 * `features`, `local` and `cloud`) are carried through loading and saving unchanged.
 */
export interface AiPrefs {
  [member: string]: unknown;
  helpers: Readonly<Record<HelperId, HelperSettings>>;
  chat: ChatSettings;
  localProviders: readonly LocalProviderProfile[];
  cloudProviders: readonly CloudProviderProfile[];
  requests: readonly RequestLogRecord[];
  /** Set when the welcome wizard is finished or skipped. */
  setupCompleted: boolean;
}

export const defaultMonthlyTokenLimit = 100000;

export function defaultHelperSettings(): HelperSettings {
  return { enabled: false, provider: 'local', scope: 'themes', trigger: 'manual' };
}

export function defaultChatSettings(): ChatSettings {
  return {
    defaultScope: 'last30Days',
    promptPresetId: 'gentleReflection',
    customPrompt: '',
    cloudConsentMode: 'perSession',
    monthlyTokenLimit: defaultMonthlyTokenLimit,
  };
}

/** The record of a user who never stored one. */
export function defaultAiPrefs(): AiPrefs {
  return {
    helpers: { nudges: defaultHelperSettings() },
    chat: defaultChatSettings(),
    localProviders: [],
    cloudProviders: [],
    requests: [],
    setupCompleted: false,
  };
}
