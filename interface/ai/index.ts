export { AiPrefsProvider } from './prefs/AiPrefsProvider';
export { useAiPrefs, type AiPrefsStore } from './prefs/ai-prefs-context';
export { defaultAiPrefs, normaliseAiPrefs, type AiPrefs } from './prefs/ai-prefs-record';
