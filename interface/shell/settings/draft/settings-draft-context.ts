import { createContext, useContext } from 'react';
import type {
  ChatScope,
  ChatSettings,
  CloudConsentMode,
  HelperId,
  NudgeScope,
  NudgeTrigger,
  PromptPresetId,
  ProviderKind,
} from '../../../ai';
import type { Theme } from '../../theme';
import type { DraftHelpers } from './settings-draft';

export interface SettingsDraft {
  baseHelpers: DraftHelpers;
  baseChat: ChatSettings;
  baseTheme: Theme;
  draftHelpers: DraftHelpers;
  draftChat: ChatSettings;
  draftTheme: Theme;
  /** The draft differs from what is stored. */
  isDirty: boolean;
  /** True for a short while after an apply. */
  justSaved: boolean;
  setHelperEnabled(id: HelperId, enabled: boolean): void;
  /** Also points the helper at the first profile of that kind, or at none. */
  setHelperProvider(id: HelperId, kind: ProviderKind): void;
  setHelperProviderId(id: HelperId, providerId: string): void;
  setHelperScope(id: HelperId, scope: NudgeScope): void;
  setHelperTrigger(id: HelperId, trigger: NudgeTrigger): void;
  setChatDefaultScope(scope: ChatScope): void;
  setChatPromptPreset(presetId: PromptPresetId): void;
  setChatCustomPrompt(prompt: string): void;
  setChatCloudConsentMode(mode: CloudConsentMode): void;
  /** Rounded to a whole number of at least 1; anything but a finite number changes nothing. */
  setChatMonthlyTokenLimit(limit: number): void;
  setDraftTheme(theme: Theme): void;
  /** Writes the changes to the AI preferences and the theme. */
  apply(): void;
  /** Puts the draft back to what is stored. */
  discard(): void;
}

export const SettingsDraftContext = createContext<SettingsDraft | null>(null);

export function useSettingsDraft(): SettingsDraft {
  const value = useContext(SettingsDraftContext);
  if (!value) throw new Error('useSettingsDraft must be used inside SettingsDraftProvider');
  return value;
}
