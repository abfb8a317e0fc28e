// The fixed texts of the browser-AI export dialog.

export const browserExportTexts = {
  title: 'Export for browser AI',
  description:
    'Quenby creates a Markdown file from journal entries you choose. Nothing is sent from the app.',
  scopeGroup: 'Export scope',
  from: 'From',
  to: 'To',
  previewTitle: 'Export preview',
  today: 'Today',
  entries: 'Entries',
  journals: 'Journals',
  selected: ' selected',
  included: ' included',
  privacyNote: '. Private, locked, and AI-excluded entries stay out.',
  noEntries: 'No eligible entries match this scope.',
  cancel: 'Cancel',
  download: 'Download Markdown',
} as const;

/** The line under the first five entries, when the preview holds more. */
export function moreEntriesLine(others: number): string {
  return `${others} more ${others === 1 ? 'entry' : 'entries'} will be included within the compact export limit.`;
}
