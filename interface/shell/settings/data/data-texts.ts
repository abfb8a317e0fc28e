// The Data tab's texts that are built from counts, kinds and dates, in the interface language.
// No React here.

import {
  changedSentence,
  CleanUpRefusal,
  type StorageSummary,
  type StoredItem,
  type StoredItemsInventory,
} from '../../../ai/data-tools';
import { formatDate, sentenceIn, type Language, type ShownSentence } from '../../../ui';
import type {
  ConfirmationRequest,
  DropZoneRequest,
  OutcomeRequest,
} from '../sheets/sheet-requests';
import { dataStrings } from './strings';

const text = dataStrings.textIn;
const table = dataStrings.tableIn;

export const forgetKeysWarning = 'Quenby could not finish forgetting cloud keys yet.';

export type MetricId = 'entries' | 'journals' | 'ai' | 'providers';

export interface MetricTile {
  id: MetricId;
  value(summary: StorageSummary): number;
  items(inventory: StoredItemsInventory): StoredItem[];
}

/** The four counts; their words are the table's `metrics.<id>`. */
export const metricTiles: readonly MetricTile[] = [
  {
    id: 'entries',
    value: (summary) => summary.entryCount,
    items: (inventory) => inventory.entries,
  },
  {
    id: 'journals',
    value: (summary) => summary.journalCount,
    items: (inventory) => inventory.journals,
  },
  {
    id: 'ai',
    value: (summary) => summary.aiRequestCount + summary.aiChatSessionCount,
    items: (inventory) => [...inventory.aiRequests, ...inventory.chatSessions],
  },
  {
    id: 'providers',
    value: (summary) => summary.localProviderCount + summary.cloudProviderCount,
    items: (inventory) => inventory.providers,
  },
];

/** How many items a tile's detail panel lists. */
export const shownItemLimit = 4;

/** The line under a detail panel's items when more are stored than it lists. */
export function moreItemsLine(rest: number, language: Language): string {
  return text(language).plural('moreItems', rest);
}

type Confirmation = Omit<ConfirmationRequest, 'onConfirm'>;

export type CleanUpAction =
  'clearHistory' | 'clearDrafts' | 'forgetKeys' | 'removeProviders' | 'deleteData';

export type RestoreKind = 'standard' | 'encrypted';

const destructive: Readonly<Record<CleanUpAction | RestoreKind | 'putBack', boolean>> = {
  clearHistory: false,
  clearDrafts: false,
  forgetKeys: false,
  removeProviders: true,
  deleteData: true,
  standard: true,
  encrypted: true,
  putBack: true,
};

/** The question before a clean-up, a restore or putting the earlier workspace back. */
export function confirmation(
  action: CleanUpAction | RestoreKind | 'putBack',
  language: Language,
): Confirmation {
  const words = table(language);
  const asked = words.confirm[action];
  return {
    title: asked.title,
    body: asked.body,
    // A restore and a put-back replace the same four parts of the workspace.
    items: Object.values('items' in asked ? asked.items : words.restoreItems),
    note: asked.note,
    confirmLabel: asked.button,
    destructive: destructive[action],
  };
}

/** The status line after an action ends well. */
export function successStatus(
  action: CleanUpAction | RestoreKind | 'encryptedBackup' | 'putBack',
  language: Language,
): string {
  return table(language).done[action];
}

/** What an action changed, for its outcome sheet. */
export function outcome(
  action: CleanUpAction | RestoreKind | 'putBack',
  language: Language,
): OutcomeRequest {
  const said = table(language).outcome[action];
  return 'items' in said
    ? { title: said.title, body: said.body, items: Object.values(said.items) }
    : { title: said.title, body: said.body };
}

/** The restore's outcome sheet, with a line for entries that had to take a new id. */
export function restoreOutcome(
  kind: RestoreKind,
  renamedEntries: number,
  language: Language,
): OutcomeRequest {
  const restored = outcome(kind, language);
  if (renamedEntries === 0) return restored;
  return { ...restored, items: [text(language).plural('outcome.renamed', renamedEntries)] };
}

type PutBackKind = 'restore' | 'import' | 'putBack';

/** What the workspace from before a restore (or an import) is called. */
export function putBackLabel(kind: PutBackKind, language: Language): string {
  return text(language).t(kind === 'import' ? 'putBack.importButton' : 'putBack.restoreButton');
}

/** The line beside the put-back button: when the change was made, and until when it can be undone. */
export function putBackText(
  kind: PutBackKind,
  finishedAt: string,
  until: Date,
  language: Language,
): string {
  const date = (value: Date) =>
    formatDate(language, value, { month: 'short', day: 'numeric', year: 'numeric' });
  return text(language).t(kind === 'import' ? 'putBack.importText' : 'putBack.restoreText', {
    date: date(new Date(finishedAt)),
    until: date(until),
  });
}

type DropZone = Omit<DropZoneRequest, 'onBrowse' | 'onFiles'>;

export function dropZone(kind: RestoreKind, language: Language): DropZone {
  const zone = table(language).dropZones[kind];
  return {
    title: zone.title,
    body: zone.body,
    actionLabel: zone.action,
    acceptLabel: zone.accept,
    destructive: true,
    hints: Object.values(zone.hints),
  };
}

export function passphraseRequest(kind: 'createBackup' | 'restoreBackup', language: Language) {
  const words = table(language);
  const create = kind === 'createBackup';
  return {
    title: create ? words.passphrase.createTitle : words.passphrase.restoreTitle,
    body: create ? words.passphrase.createBody : words.passphrase.restoreBody,
    label: '',
    actionLabel: create ? words.passphrase.createAction : words.passphrase.restoreAction,
  };
}

/** What the browser-AI file builder reports back. */
export interface MarkdownOutcomeCounts {
  fileName: string;
  includedCount: number;
  excludedCount: number;
  shortenedCount: number;
  skippedForBudgetCount: number;
}

/** The status line and outcome sheet once the Markdown file was downloaded. */
export function markdownOutcome(
  file: MarkdownOutcomeCounts,
  language: Language,
): { status: string; outcome: OutcomeRequest } {
  const { t, plural } = text(language);
  const found = file.includedCount > 0;
  return {
    status: found ? t('markdown.prepared', { file: file.fileName }) : t('markdown.noneStatus'),
    outcome: {
      title: t(found ? 'markdown.readyTitle' : 'markdown.noneTitle'),
      body: t(found ? 'markdown.readyBody' : 'markdown.noneBody'),
      items: [
        plural('markdown.included', file.includedCount),
        plural('markdown.leftOut', file.excludedCount),
        t(
          file.shortenedCount + file.skippedForBudgetCount > 0
            ? 'markdown.shortened'
            : 'markdown.nothingSent',
        ),
      ],
    },
  };
}

/** The tab's status line, said in whatever language the tab is shown in. */
export type StatusLine = (language: Language) => readonly ShownSentence[];

/** A status line of the tab's own words. */
export function ownStatus(say: (language: Language) => string): StatusLine {
  return (language) => [{ text: say(language), lang: language }];
}

export const initialStatus: StatusLine = ownStatus((language) => text(language).t('initialStatus'));

/**
 * The status line of an action that failed: the sentence it failed with, in the interface
 * language when the tables know it; a refused clean-up adds what did change in the tab's words.
 */
export function failureStatus(error: unknown): StatusLine {
  return (language) => {
    if (error instanceof CleanUpRefusal) {
      return [
        sentenceIn(language, error.reason),
        { text: changedSentence(error.removed, language), lang: language },
      ];
    }
    if (error instanceof Error && error.message) return [sentenceIn(language, error.message)];
    return [{ text: text(language).t('actionFailed'), lang: language }];
  };
}
