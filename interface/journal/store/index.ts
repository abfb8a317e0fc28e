// The journal store and the operations that read and write storage directly.
export {
  clearDrafts,
  latestDraft,
  readDrafts,
  removeDraft,
  removeDraftOnceSaved,
  saveDraft,
} from './draft-storage';
export { loadJournalData } from './journal-data';
export type { JournalsStore } from './journals-context';
export { JournalsProvider } from './journals-provider';
export { readProfile, saveProfileName } from './profile-storage';
export { useJournals } from './use-journals';
