// The Data tab's fixed texts and the few that are built from counts. No React here.

import type { StorageSummary, StoredItem, StoredItemsInventory } from '../../../ai/data-tools';
import type {
  ConfirmationRequest,
  DropZoneRequest,
  OutcomeRequest,
} from '../sheets/sheet-requests';

export const initialDataStatus = 'Only the text you approve is used for AI.';
export const fallbackActionError = 'That action could not be completed.';
export const forgetKeysWarning = 'Quenby could not finish forgetting cloud keys yet.';

export type MetricId = 'entries' | 'journals' | 'ai' | 'providers';

export interface MetricTile {
  id: MetricId;
  label: string;
  description: string;
  emptyText: string;
  value(summary: StorageSummary): number;
  items(inventory: StoredItemsInventory): StoredItem[];
}

export const metricTiles: readonly MetricTile[] = [
  {
    id: 'entries',
    label: 'Entries',
    description: 'Saved journal entries in this workspace.',
    emptyText: 'No journal entries are stored yet.',
    value: (summary) => summary.entryCount,
    items: (inventory) => inventory.entries,
  },
  {
    id: 'journals',
    label: 'Journals',
    description: 'Collections that organize your entries.',
    emptyText: 'No journals are stored yet.',
    value: (summary) => summary.journalCount,
    items: (inventory) => inventory.journals,
  },
  {
    id: 'ai',
    label: 'AI traces',
    description: 'AI request records and saved chats.',
    emptyText: 'No AI traces are stored yet.',
    value: (summary) => summary.aiRequestCount + summary.aiChatSessionCount,
    items: (inventory) => [...inventory.aiRequests, ...inventory.chatSessions],
  },
  {
    id: 'providers',
    label: 'Providers',
    description: 'Local and cloud AI provider profiles.',
    emptyText: 'No AI provider profiles are saved.',
    value: (summary) => summary.localProviderCount + summary.cloudProviderCount,
    items: (inventory) => inventory.providers,
  },
];

/** How many items a tile's detail panel lists. */
export const shownItemLimit = 4;

/** The line under a detail panel's items when more are stored than it lists. */
export function moreItemsLine(rest: number): string {
  return `${rest} more ${rest === 1 ? 'item is' : 'items are'} stored locally.`;
}

type Confirmation = Omit<ConfirmationRequest, 'onConfirm'>;

export type CleanUpAction =
  'clearHistory' | 'clearDrafts' | 'forgetKeys' | 'removeProviders' | 'deleteData';

export type RestoreKind = 'standard' | 'encrypted';

const restoreItems = [
  'Entries and journals',
  'AI settings and provider profiles',
  'Saved chats',
  'Drafts',
] as const;

export const confirmations: Readonly<Record<CleanUpAction | RestoreKind, Confirmation>> = {
  clearHistory: {
    title: 'Clear AI history?',
    body: 'This removes local AI activity records.',
    items: ['AI request history', 'Saved AI chat sessions'],
    note: 'Your journal entries and provider settings stay here.',
    confirmLabel: 'Clear AI history',
    destructive: false,
  },
  clearDrafts: {
    title: 'Clear saved drafts?',
    body: 'This removes unfinished writing saved locally.',
    items: ['Unsaved entry drafts'],
    note: 'Published journal entries stay here.',
    confirmLabel: 'Clear drafts',
    destructive: false,
  },
  forgetKeys: {
    title: 'Forget provider keys?',
    body: 'This removes only the secret cloud API keys saved on this device.',
    items: [
      'Saved cloud API keys are forgotten',
      'Provider profiles stay visible',
      'Model choices and labels stay visible',
    ],
    note: 'Use this when you want to keep the setup but require a fresh key before cloud AI can be used again.',
    confirmLabel: 'Forget keys',
    destructive: false,
  },
  removeProviders: {
    title: 'Remove AI provider profiles?',
    body: 'This removes the saved AI provider setup, not just the secret keys.',
    items: [
      'Local provider profiles',
      'Cloud provider profiles',
      'Provider labels and selected models',
      'Saved cloud key material',
    ],
    note: 'Use this when you want Quenby to forget the provider setup entirely. AI helpers using those providers will be disconnected.',
    confirmLabel: 'Remove providers',
    destructive: true,
  },
  deleteData: {
    title: 'Delete local data?',
    body: 'This removes the journal data stored in this workspace.',
    items: [
      'Entries and journals',
      'AI settings and provider profiles',
      'AI request history and saved chats',
      'Drafts',
      'Saved cloud key material',
    ],
    note: 'Theme and app preferences stay unless you reset them separately.',
    confirmLabel: 'Delete local data',
    destructive: true,
  },
  standard: {
    title: 'Restore this backup?',
    body: 'This replaces the local data in this workspace.',
    items: restoreItems,
    note: 'Cloud API keys from the backup are not restored.',
    confirmLabel: 'Restore backup',
    destructive: true,
  },
  encrypted: {
    title: 'Restore this encrypted backup?',
    body: 'This replaces the local data in this workspace.',
    items: restoreItems,
    note: 'The backup can only be restored if the passphrase is correct.',
    confirmLabel: 'Restore encrypted backup',
    destructive: true,
  },
};

/** The status line after each action ends well. */
export const successStatus: Readonly<
  Record<CleanUpAction | RestoreKind | 'encryptedBackup', string>
> = {
  clearHistory: 'AI history cleared.',
  clearDrafts: 'Drafts cleared.',
  forgetKeys: 'Cloud keys forgotten.',
  removeProviders: 'Provider profiles removed.',
  deleteData: 'Local data deleted.',
  standard: 'Backup restored.',
  encrypted: 'Encrypted backup restored.',
  encryptedBackup: 'Encrypted backup prepared.',
};

export const outcomes: Readonly<Record<CleanUpAction | RestoreKind, OutcomeRequest>> = {
  clearHistory: {
    title: 'AI history cleared',
    body: 'Local AI request records and saved AI chats were removed.',
    items: ['Journal entries were left alone.', 'Provider profiles and keys were left alone.'],
  },
  clearDrafts: {
    title: 'Drafts cleared',
    body: 'Unfinished local entry drafts were removed.',
    items: ['Saved journal entries were left alone.'],
  },
  forgetKeys: {
    title: 'Cloud keys forgotten',
    body: 'Saved cloud API key material was removed from this device.',
    items: ['Provider profiles stay visible, but will need a key again.'],
  },
  removeProviders: {
    title: 'Provider profiles removed',
    body: 'Local and cloud AI provider setup was removed from this workspace.',
    items: [
      'Saved cloud key material was forgotten.',
      'AI helpers using those providers were disconnected.',
    ],
  },
  deleteData: {
    title: 'Local data deleted',
    body: 'This workspace has been cleared on this device.',
    items: [
      'Journal entries and custom journals were removed.',
      'AI history, saved chats, drafts, and provider setup were removed.',
      'Theme and interface preferences were left alone.',
    ],
  },
  standard: {
    title: 'Backup restored',
    body: 'Your local workspace has been replaced with the backup you chose.',
  },
  encrypted: {
    title: 'Encrypted backup restored',
    body: 'Your local workspace has been replaced with the encrypted backup you chose.',
  },
};

/** The restore's outcome sheet, with a line for entries that had to take a new id. */
export function restoreOutcome(kind: RestoreKind, renamedEntries: number): OutcomeRequest {
  if (renamedEntries === 0) return outcomes[kind];
  const one = renamedEntries === 1;
  return {
    ...outcomes[kind],
    items: [
      `${renamedEntries} ${one ? 'entry' : 'entries'} in the file shared an id with an earlier entry and ${one ? 'was' : 'were'} kept under a new id.`,
    ],
  };
}

/** What the workspace from before a restore (or an import) is called. */
export function putBackLabel(kind: 'restore' | 'import' | 'putBack'): string {
  return `Put back the workspace from before the ${kind === 'import' ? 'import' : 'restore'}`;
}

/** The line beside the put-back button: when the change was made, and until when it can be undone. */
export function putBackText(
  kind: 'restore' | 'import' | 'putBack',
  finishedAt: string,
  until: Date,
  locale?: string,
): string {
  const date = (value: Date) =>
    value.toLocaleDateString(locale, { month: 'short', day: 'numeric', year: 'numeric' });
  const change = kind === 'import' ? 'import' : 'restore';
  return `Quenby kept the workspace you had before the ${change} of ${date(new Date(finishedAt))}. You can put it back until ${date(until)}.`;
}

export const putBackConfirmation: Confirmation = {
  title: 'Put back the earlier workspace?',
  body: 'This replaces the local data with the workspace you had before.',
  items: restoreItems,
  note: 'Cloud API keys are not part of either workspace.',
  confirmLabel: 'Put back',
  destructive: true,
};

export const putBackStatus = 'The earlier workspace is back.';

export const putBackOutcome: OutcomeRequest = {
  title: 'Earlier workspace put back',
  body: 'Your local workspace is the one you had before again.',
};

type DropZone = Omit<DropZoneRequest, 'onBrowse' | 'onFiles'>;

export const dropZones: Readonly<Record<RestoreKind, DropZone>> = {
  standard: {
    title: 'Restore a backup',
    body: 'Choose or drop a Quenby backup file. Quenby will show one more confirmation before replacing anything.',
    actionLabel: 'Choose backup',
    acceptLabel: 'Quenby export .json',
    destructive: true,
    hints: [
      'This uses a backup created from Quenby.',
      'Your current workspace is not replaced until you confirm.',
      'Cloud API keys from backups are never restored.',
    ],
  },
  encrypted: {
    title: 'Restore encrypted backup',
    body: 'Choose or drop an encrypted Quenby backup. You will enter the passphrase next.',
    actionLabel: 'Choose encrypted backup',
    acceptLabel: 'Encrypted Quenby export .json',
    destructive: true,
    hints: [
      'The file cannot be read without its passphrase.',
      'Quenby will ask before replacing this workspace.',
      'Use the passphrase created with the backup.',
    ],
  },
};

export const passphraseRequests = {
  createBackup: {
    title: 'Create encrypted backup',
    body: 'Choose a passphrase for this backup. Quenby cannot restore the file without it.',
    label: 'Backup passphrase',
    actionLabel: 'Download encrypted backup',
  },
  restoreBackup: {
    title: 'Restore encrypted backup',
    body: 'Enter the passphrase used when this backup was created.',
    label: 'Backup passphrase',
    actionLabel: 'Continue',
  },
} as const;

/** What the browser-AI file builder reports back. */
export interface MarkdownOutcomeCounts {
  fileName: string;
  includedCount: number;
  excludedCount: number;
  shortenedCount: number;
  skippedForBudgetCount: number;
}

/** The status line and outcome sheet once the Markdown file was downloaded. */
export function markdownOutcome(file: MarkdownOutcomeCounts): {
  status: string;
  outcome: OutcomeRequest;
} {
  const found = file.includedCount > 0;
  const left = file.excludedCount;
  return {
    status: found
      ? `Markdown prepared: ${file.fileName}`
      : 'No eligible entries matched that export.',
    outcome: {
      title: found ? 'Markdown ready' : 'No entries found',
      body: found
        ? 'Quenby downloaded a journal-context file you can review before pasting or uploading to another AI.'
        : 'Try a wider date range, or check whether entries are private or excluded from AI.',
      items: [
        `${file.includedCount} ${file.includedCount === 1 ? 'entry' : 'entries'} included`,
        `${left} private, locked, or AI-excluded ${left === 1 ? 'entry was' : 'entries were'} left out`,
        file.shortenedCount + file.skippedForBudgetCount > 0
          ? 'Some text was shortened to keep the file compact.'
          : 'Nothing was sent by Quenby.',
      ],
    },
  };
}
