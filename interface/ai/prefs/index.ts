// AI preferences: the record, its normaliser, the fixed catalog tables and the shared store.
export {
  chatScopes,
  defaultAiPrefs,
  defaultChatSettings,
  defaultHelperSettings,
  defaultMonthlyTokenLimit,
  helperIds,
  nudgeScopes,
  nudgeTriggers,
  type AiFeatureId,
  type AiHistoryEntry,
  type AiPrefs,
  type ChatScope,
  type ChatSettings,
  type CloudConsentMode,
  type CloudProviderProfile,
  type CloudVendor,
  type ContextBudget,
  type HelperId,
  type HelperSettings,
  type KnownCloudProviderProfile,
  type LocalProviderProfile,
  type NudgeScope,
  type NudgeTrigger,
  type PromptPresetId,
  type ProviderKind,
  type RequestLogRecord,
  type RequestProvider,
} from './ai-prefs-record';
export { normaliseAiPrefs, repointHelper } from './ai-prefs-normalise';
export {
  aiFeatures,
  cloudVendors,
  featureLabels,
  modelCatalogs,
  nudgePrivacyText,
  promptPresetIds,
  promptPresets,
  type AiFeature,
  type CatalogModel,
  type CloudVendorRow,
  type PromptPreset,
} from './catalog';
export {
  catalogModel,
  chatInstruction,
  cloudProfileModel,
  defaultLocalLabel,
  defaultVendorModel,
  firstLocalProfile,
  isCloudVendor,
  isUsableCloudProfile,
  profileOfChatPick,
  resolveHelperProvider,
  vendorCatalog,
  vendorLabel,
  type ChatProviderPick,
  type ResolvedProvider,
} from './catalog-operations';
export {
  requestFullText,
  historyEntryProvider,
  requestLogRecord,
  requestSummary,
  sampleRequestRecords,
  type RequestSummaryCounts,
} from './request-log';
export type {
  CloudProviderChange,
  LocalProviderChange,
  NewCloudProvider,
  NewLocalProvider,
} from './ai-prefs-changes';
export { newPrefsId } from './ids';
export {
  checkMonthlyComfort,
  monthlyChatTokenUsage,
  startOfLocalMonth,
  type ComfortCheck,
  type ComfortCheckInput,
} from './token-accounting';
export {
  getCloudProviderKey,
  hasCloudProviderKey,
  hasCloudProviderKeyQuick,
  keysNeedDesktopMessage,
  readKeyPresence,
  removeCloudProviderKey,
  saveCloudProviderKey,
} from './provider-keys';
export {
  changeTamselStyle,
  defaultTamselStyle,
  parseTamselStyle,
  readTamselStyle,
  subscribeTamselStyle,
  tamselStyleEvent,
  type TamselStyle,
} from './tamsel-style';
export { keySavedSeparately, maskProviderKey } from './key-mask';
export { AiPrefsProvider } from './AiPrefsProvider';
export { useAiPrefs, type AiPrefsStore } from './ai-prefs-context';
