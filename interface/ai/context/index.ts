// Context assembly: what journal text an AI request may carry, the draft that holds it, the one
// approved request text, the chat scope preview and the journal-for-AI file.
export { approvedRequestText, noJournalContextText, selectionSummary } from './approved-text';
export { buildChatDraft, chatPrompt, type ChatDraftInput, type ChatTurn } from './chat-draft';
export { chatScopeRules, inferTimeWindow, type ChatScopeRule } from './chat-scopes';
export { contextEntryOf } from './context-entry';
export { shortDate } from './dates';
export { downloadTextFile } from './download';
export { buildDraft, draftTexts, type DraftInput } from './draft';
export { excerpt } from './excerpt';
export { newDraftId, randomRequestId } from './ids';
export { ChatContext, contextEntriesNewestFirst } from './journal-context';
export {
  defaultFileCharacterBudget,
  defaultFileEntryLimit,
  downloadJournalForAiFile,
  journalFileMimeType,
  journalForAiFile,
  type JournalFile,
  type JournalFileOptions,
  type JournalFileScope,
  type JournalFileSource,
} from './journal-file';
export { contextImageLabel } from './plain-text';
export { defaultSelectionPolicy, resolvePolicy } from './policy';
export {
  contextPreview,
  type ContextPreview,
  type ContextPreviewEntry,
  type ContextPreviewInput,
} from './preview';
export { queryTerms } from './query-terms';
export { recencyWeight } from './scoring';
export {
  contextTitle,
  isWithheldFromAi,
  privacyExclusion,
  selectContext,
  type Selection,
} from './selection';
export { contextStrings, dateLocale } from './strings';
export { estimateTokens } from './tokens';
export type * from './types';
