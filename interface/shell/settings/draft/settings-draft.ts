// The settings page's draft of the AI helper settings, the chat defaults and the theme: a base
// (what is stored) and a draft (what the page shows), kept apart until the user applies.

import type {
  AiPrefsStore,
  ChatSettings,
  CloudProviderProfile,
  HelperId,
  HelperSettings,
  LocalProviderProfile,
  ProviderKind,
} from '../../../ai';
import type { Theme } from '../../theme';

export type DraftHelpers = Readonly<Partial<Record<HelperId, HelperSettings>>>;

export interface DraftValues {
  helpers: DraftHelpers;
  chat: ChatSettings;
  theme: Theme;
}

export interface DraftState {
  base: DraftValues;
  draft: DraftValues;
}

/** Copies, so that later edits never reach the record they came from. */
export function copyValues(
  helpers: Readonly<Partial<Record<string, HelperSettings>>>,
  chat: ChatSettings,
  theme: Theme,
): DraftValues {
  const copied: Partial<Record<string, HelperSettings>> = {};
  for (const [id, settings] of Object.entries(helpers)) if (settings) copied[id] = { ...settings };
  return { helpers: copied, chat: { ...chat }, theme };
}

export function initialDraftState(values: DraftValues): DraftState {
  return { base: values, draft: copyValues(values.helpers, values.chat, values.theme) };
}

const helperFields = ['enabled', 'provider', 'providerId', 'scope', 'trigger'] as const;
const chatFields = [
  'defaultScope',
  'promptPresetId',
  'customPrompt',
  'cloudConsentMode',
  'monthlyTokenLimit',
] as const;

export function helperDiffers(a: HelperSettings, b: HelperSettings): boolean {
  // An absent profile id and an empty one both mean "none".
  return helperFields.some((field) =>
    field === 'providerId'
      ? (a.providerId || null) !== (b.providerId || null)
      : a[field] !== b[field],
  );
}

export function helpersDiffer(a: DraftHelpers, b: DraftHelpers): boolean {
  const ids = Object.keys(a) as HelperId[];
  if (ids.length !== Object.keys(b).length) return true;
  return ids.some((id) => {
    const other = b[id];
    return !other || helperDiffers(a[id]!, other);
  });
}

export function chatDiffers(a: ChatSettings, b: ChatSettings): boolean {
  return chatFields.some((field) => a[field] !== b[field]);
}

export function isDraftDirty({ base, draft }: DraftState): boolean {
  return (
    helpersDiffer(base.helpers, draft.helpers) ||
    chatDiffers(base.chat, draft.chat) ||
    base.theme !== draft.theme
  );
}

/** The limit as the store keeps it: a whole number of at least 1; null leaves it unchanged. */
export function comfortLimit(value: number): number | null {
  return Number.isFinite(value) ? Math.max(1, Math.round(value)) : null;
}

export type DraftEdit =
  | { type: 'helper'; id: HelperId; change: Partial<HelperSettings> }
  | { type: 'chat'; change: Partial<ChatSettings> }
  | { type: 'theme'; theme: Theme };

export type DraftAction =
  | DraftEdit
  /** The stored values, taken whether or not the draft has edits (the first load). */
  | { type: 'load'; helpers: DraftHelpers; chat: ChatSettings }
  /** The stored values changed: taken only while the draft has no edits. */
  | { type: 'stored'; helpers: DraftHelpers; chat: ChatSettings }
  /** The live theme changed outside the draft. */
  | { type: 'liveTheme'; theme: Theme }
  | { type: 'applied' }
  | { type: 'discard' };

function takeStored(state: DraftState, helpers: DraftHelpers, chat: ChatSettings): DraftState {
  return {
    base: copyValues(helpers, chat, state.base.theme),
    draft: copyValues(helpers, chat, state.draft.theme),
  };
}

export function draftReducer(state: DraftState, action: DraftAction): DraftState {
  switch (action.type) {
    case 'helper': {
      const current = state.draft.helpers[action.id];
      if (!current) return state;
      const helpers = { ...state.draft.helpers, [action.id]: { ...current, ...action.change } };
      return { ...state, draft: { ...state.draft, helpers } };
    }
    case 'chat':
      return {
        ...state,
        draft: { ...state.draft, chat: { ...state.draft.chat, ...action.change } },
      };
    case 'theme':
      return { ...state, draft: { ...state.draft, theme: action.theme } };
    case 'stored':
      // Only a draft without edits follows the stored values.
      return isDraftDirty(state) ? state : takeStored(state, action.helpers, action.chat);
    case 'load':
      return takeStored(state, action.helpers, action.chat);
    case 'liveTheme': {
      if (action.theme === state.base.theme) return state;
      const follows = state.draft.theme === state.base.theme;
      return {
        base: { ...state.base, theme: action.theme },
        draft: follows ? { ...state.draft, theme: action.theme } : state.draft,
      };
    }
    case 'applied':
      return {
        ...state,
        base: copyValues(state.draft.helpers, state.draft.chat, state.draft.theme),
      };
    case 'discard':
      return {
        ...state,
        draft: copyValues(state.base.helpers, state.base.chat, state.base.theme),
      };
  }
}

/** Points a helper at a kind of provider and at the first profile of that kind, if any. */
export function providerEdit(
  id: HelperId,
  kind: ProviderKind,
  profiles: { local: readonly LocalProviderProfile[]; cloud: readonly CloudProviderProfile[] },
): DraftEdit {
  return { type: 'helper', id, change: { provider: kind, providerId: profiles[kind][0]?.id } };
}

type PrefsWriter = Pick<
  AiPrefsStore,
  | 'setHelperEnabled'
  | 'setHelperProvider'
  | 'setHelperProviderId'
  | 'setHelperScope'
  | 'setHelperTrigger'
  | 'setChatDefaultScope'
  | 'setChatPromptPreset'
  | 'setChatCustomPrompt'
  | 'setChatCloudConsentMode'
  | 'setChatMonthlyTokenLimit'
>;

/** Writes what differs between the draft and the base, field by field, and nothing else. */
export function writeDraft(
  { base, draft }: DraftState,
  prefs: PrefsWriter,
  setTheme: (theme: Theme) => void,
): void {
  for (const id of Object.keys(draft.helpers) as HelperId[]) {
    const next = draft.helpers[id]!;
    const was = base.helpers[id];
    // The kind first: setting it also points the helper at the first profile of that kind,
    // which the chosen profile then replaces.
    if (next.provider !== was?.provider) prefs.setHelperProvider(id, next.provider);
    if ((next.providerId || null) !== (was?.providerId || null) && next.providerId) {
      prefs.setHelperProviderId(id, next.providerId);
    }
    if (next.enabled !== was?.enabled) prefs.setHelperEnabled(id, next.enabled);
    if (next.scope !== was?.scope) prefs.setHelperScope(id, next.scope);
    if (next.trigger !== was?.trigger) prefs.setHelperTrigger(id, next.trigger);
  }
  const chat = draft.chat;
  if (chat.defaultScope !== base.chat.defaultScope) prefs.setChatDefaultScope(chat.defaultScope);
  if (chat.promptPresetId !== base.chat.promptPresetId) {
    prefs.setChatPromptPreset(chat.promptPresetId);
  }
  if (chat.customPrompt !== base.chat.customPrompt) prefs.setChatCustomPrompt(chat.customPrompt);
  if (chat.cloudConsentMode !== base.chat.cloudConsentMode) {
    prefs.setChatCloudConsentMode(chat.cloudConsentMode);
  }
  if (chat.monthlyTokenLimit !== base.chat.monthlyTokenLimit) {
    prefs.setChatMonthlyTokenLimit(chat.monthlyTokenLimit);
  }
  if (draft.theme !== base.theme) setTheme(draft.theme);
}
