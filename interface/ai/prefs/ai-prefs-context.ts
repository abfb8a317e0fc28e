import { createContext, useContext } from 'react';
import type {
  CloudProviderChange,
  LocalProviderChange,
  NewCloudProvider,
  NewLocalProvider,
} from './ai-prefs-changes';
import type {
  AiHistoryEntry,
  AiPrefs,
  ChatScope,
  CloudConsentMode,
  CloudProviderProfile,
  HelperId,
  LocalProviderProfile,
  NudgeScope,
  NudgeTrigger,
  PromptPresetId,
  ProviderKind,
} from './ai-prefs-record';

/**
 * The AI preferences every screen shares. Every change writes the whole record; changes made
 * before the stored record has loaded (`ready` false) are not applied.
 */
export interface AiPrefsStore {
  /** The current record. */
  prefs: AiPrefs;
  /** False until the stored record has been loaded. */
  ready: boolean;
  /** Shorthand for `prefs.setupCompleted`. */
  setupCompleted: boolean;
  setHelperEnabled(id: HelperId, enabled: boolean): void;
  /** Also points the helper at the first profile of that kind (none when there is none). */
  setHelperProvider(id: HelperId, provider: ProviderKind): void;
  setHelperProviderId(id: HelperId, providerId: string): void;
  setHelperScope(id: HelperId, scope: NudgeScope): void;
  setHelperTrigger(id: HelperId, trigger: NudgeTrigger): void;
  setChatDefaultScope(scope: ChatScope): void;
  setChatPromptPreset(presetId: PromptPresetId): void;
  setChatCustomPrompt(prompt: string): void;
  setChatCloudConsentMode(mode: CloudConsentMode): void;
  /** Rounded to a whole number of at least 1; anything but a finite number changes nothing. */
  setChatMonthlyTokenLimit(limit: number): void;
  /** Appends a profile and returns it; helpers set to local without a profile start using it. */
  addLocalProvider(input: NewLocalProvider): LocalProviderProfile;
  updateLocalProvider(id: string, change: LocalProviderChange): void;
  /** Helpers that used it move to the first remaining local profile, or to none. */
  removeLocalProvider(id: string): void;
  /** Appends a profile and returns it; helpers set to cloud without a profile start using it. */
  addCloudProvider(input: NewCloudProvider): CloudProviderProfile;
  updateCloudProvider(id: string, change: CloudProviderChange): void;
  /** Helpers that used it move to the first remaining cloud profile, or to none. */
  removeCloudProvider(id: string): void;
  completeSetup(): void;
  /** Puts a finished request first in the log. */
  addAiHistoryEntry(entry: AiHistoryEntry): void;
  /** Puts the two sample records first in the log. */
  addSampleRequests(): void;
  clearRequests(): void;
  removeRequest(id: string): void;
  /** Reads and normalises the stored record again (after an import or a data tool wrote it). */
  reload(): void;
  /** Replaces the record with the defaults. */
  reset(): void;
}

export const AiPrefsContext = createContext<AiPrefsStore | null>(null);

export function useAiPrefs(): AiPrefsStore {
  const value = useContext(AiPrefsContext);
  if (!value) throw new Error('useAiPrefs must be used inside AiPrefsProvider');
  return value;
}
