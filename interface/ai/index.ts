export {
  AiPrefsProvider,
  useAiPrefs,
  defaultAiPrefs,
  normaliseAiPrefs,
  type AiPrefs,
  type AiPrefsStore,
} from './prefs';
