// Bringing a journal in from another app: Day One exports and folders or zips of Markdown and
// text files, previewed first and written all at once.
export { importMessages, ImportCancelled, ImportRefusal } from './messages';
export {
  planImport,
  type ImportPlan,
  type ImportPreview,
  type PictureSupport,
  type PreviewEntry,
} from './plan';
export { runImport, type ImportOptions, type ImportOutcome, type ImportProgress } from './write';
export type { PickedFile } from './sources';
export type { SkipCounts, SkipReason } from './candidates';
export { filesFromDrop } from './dropped-files';
export { browserPictureSupport } from './picture-support';
export {
  entriesText,
  importButtonText,
  importedText,
  outcomeItems,
  previewDate,
  skipLines,
} from './preview-texts';
