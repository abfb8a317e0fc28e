// The browser-AI export dialog and the preview it shows.
export { BrowserAiExportDialog, type BrowserAiExportDialogProps } from './BrowserAiExportDialog';
export {
  exportPreview,
  initialExportChoice,
  type BrowserAiExportChoice,
  type ExportPreview,
} from './export-preview';
