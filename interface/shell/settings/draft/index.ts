export { SettingsDraftProvider, justSavedMs } from './SettingsDraftProvider';
export { useSettingsDraft, type SettingsDraft } from './settings-draft-context';
