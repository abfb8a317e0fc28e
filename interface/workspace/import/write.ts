// Taking an import in: its pictures first (the import can still be cancelled then), then one
// write of the journal and entry lists that either lands whole or leaves the workspace as it was
// (with a copy of the lists from before, which the Data tab can put back).

import { listTextInSteps } from '../../ai/data-tools/import-file';
import { sliceClock } from '../../ai/data-tools/yield';
import {
  keepPicture,
  picturesStoredApart,
  releasePictures,
  requestPictureSweep,
  storageKeys,
  writeWorkspace,
} from '../../foundation';
import type { Entry, Journal } from '../../journal';
import type { PictureRef } from './candidates';
import { editorImageClass } from './clean-html';
import { picturePlaceholder } from './markdown';
import { ImportCancelled, importMessages, refuse } from './messages';
import type { ImportPlan } from './plan';
import { baseName } from './sources';

export interface WorkspaceListsNow {
  journals: readonly Journal[];
  entries: readonly Entry[];
}

export interface ImportProgress {
  stage: 'pictures' | 'saving';
  done: number;
  total: number;
}

export interface ImportOptions {
  /** Prepares one picture as the editor does (shrunk, re-encoded): its data URL; null leaves it out. */
  preparePicture(file: File): Promise<string | null>;
  /** The workspace's lists at the moment of the write. */
  current(): WorkspaceListsNow;
  /** Writes both lists; resolves once both are kept, fails (having put back the old ones) if not. */
  write?(next: WorkspaceListsNow): Promise<void>;
  onProgress?(progress: ImportProgress): void;
  /** Checked before the write; true stops the import with nothing written. */
  cancelled?(): boolean;
}

export interface ImportOutcome {
  added: number;
  alreadyHere: number;
  journalsCreated: number;
  pictures: number;
  /** Pictures that could not be taken in (too large, unreadable). */
  picturesLeftOut: number;
}

const placeholderImage = new RegExp(
  `<img class="${editorImageClass}" src="${picturePlaceholder}(\\d+)"([^>]*)>`,
  'g',
);

/** The body with each placeholder replaced by its picture's source, or left out without one. */
export function withPictures(body: string, sources: ReadonlyMap<number, string>): string {
  return body.replace(placeholderImage, (_match, index: string, rest: string) => {
    const src = sources.get(Number(index));
    return src === undefined
      ? ''
      : `<img class="${editorImageClass}" src="${src.replace(/&/g, '&amp;').replace(/"/g, '&quot;')}"${rest}>`;
  });
}

/**
 * `added` (newest-created first) merged into `entries` (newest-created first) by creation time;
 * the existing entries keep their order among themselves.
 */
export function mergeByCreation(entries: readonly Entry[], added: readonly Entry[]): Entry[] {
  const sorted = [...added].sort((a, b) =>
    a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0,
  );
  const out: Entry[] = [];
  let at = 0;
  for (const entry of entries) {
    while (at < sorted.length && sorted[at]!.createdAt > entry.createdAt) out.push(sorted[at++]!);
    out.push(entry);
  }
  while (at < sorted.length) out.push(sorted[at++]!);
  return out;
}

async function listText(items: readonly object[]): Promise<string> {
  const clock = sliceClock();
  let text = '[]';
  for (const _step of listTextInSteps(items, (done) => (text = done))) {
    if (clock.due()) await clock.pause();
  }
  return text;
}

/**
 * Writes both lists as one workspace change: resolves once the vault holds both; if it refuses
 * either, both are put back as they were and the change fails with the vault's sentence.
 */
export async function writeListsKept(next: WorkspaceListsNow): Promise<void> {
  const journals = await listText(next.journals);
  const entries = await listText(next.entries);
  await writeWorkspace(
    [
      { key: storageKeys.journals, text: journals },
      { key: storageKeys.entries, text: entries },
    ],
    'import',
  );
}

/**
 * Pictures in hand at the same time: enough to keep every preparing worker and the vault's
 * writes busy at once, few enough that their bytes stay small.
 */
const picturesAtOnce = 6;

/**
 * Prepares and stores every picture the plan links, a few at a time, and gives the `src` each
 * placeholder becomes. A picture is the body's only once the vault holds it; a picture the vault
 * refuses stops the import, since the entries would otherwise carry it inline or lose it.
 */
async function takePictures(
  plan: ImportPlan,
  options: ImportOptions,
  holder: object,
  checkCancel: () => void,
): Promise<{ sources: Map<number, string>; leftOut: number }> {
  const refs = new Map<number, PictureRef>();
  for (const planned of plan.entries) for (const ref of planned.pictures) refs.set(ref.index, ref);
  const waiting = [...refs.values()].reverse();
  const sources = new Map<number, string>();
  let done = 0;
  let leftOut = 0;
  options.onProgress?.({ stage: 'pictures', done, total: refs.size });
  // The first failure (or a cancel) stops every worker before its next picture.
  const failures: unknown[] = [];
  const takeOne = async (ref: PictureRef) => {
    let dataUrl: string | null = null;
    try {
      const bytes = await ref.file.read();
      const file = new File([bytes as Uint8Array<ArrayBuffer>], baseName(ref.file.path), {
        type: ref.type,
      });
      dataUrl = await options.preparePicture(file);
    } catch {
      dataUrl = null;
    }
    if (dataUrl === null) {
      leftOut += 1;
    } else {
      checkCancel();
      const src = await keepPicture(dataUrl, false, holder);
      // Without the vault this run (a browser preview), pictures stay inline as the editor's
      // do; with it, a picture still inline is one the vault refused.
      if (src === dataUrl && picturesStoredApart()) refuse(importMessages.notSaved);
      sources.set(ref.index, src);
    }
    done += 1;
    options.onProgress?.({ stage: 'pictures', done, total: refs.size });
  };
  const worker = async () => {
    for (let ref = waiting.pop(); ref !== undefined && failures.length === 0; ref = waiting.pop()) {
      try {
        checkCancel();
        await takeOne(ref);
      } catch (reason) {
        failures.push(reason);
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(picturesAtOnce, waiting.length) }, worker));
  if (failures.length > 0) throw failures[0];
  return { sources, leftOut };
}

export async function runImport(plan: ImportPlan, options: ImportOptions): Promise<ImportOutcome> {
  // The import's pictures stay held, so no sweep removes one, until the lists that refer to
  // them are written; after a cancel or a failure, letting go leaves them to the next sweep.
  const holder = {};
  let stopped = true;
  try {
    const outcome = await runHeld(plan, options, holder);
    stopped = false;
    return outcome;
  } finally {
    releasePictures(holder);
    if (stopped) requestPictureSweep();
  }
}

async function runHeld(
  plan: ImportPlan,
  options: ImportOptions,
  holder: object,
): Promise<ImportOutcome> {
  const checkCancel = () => {
    if (options.cancelled?.()) throw new ImportCancelled();
  };
  const { sources, leftOut } = await takePictures(plan, options, holder, checkCancel);
  checkCancel();
  options.onProgress?.({ stage: 'saving', done: 0, total: plan.entries.length });

  // The workspace may have changed since the preview: what is here now decides.
  const current = options.current();
  const present = new Set(current.entries.map((entry) => entry.id));
  const journals = [...current.journals];
  const journalIds = new Map<string, string>();
  for (const created of plan.newJournals) {
    const known = journals.find(
      (journal) =>
        journal.name.trim().toLocaleLowerCase() === created.name.trim().toLocaleLowerCase(),
    );
    if (known) {
      journalIds.set(created.id, known.id);
    } else {
      journals.push(created);
      journalIds.set(created.id, created.id);
    }
  }
  const added: Entry[] = [];
  for (const { entry } of plan.entries) {
    if (present.has(entry.id)) continue;
    added.push({
      ...entry,
      journalId: journalIds.get(entry.journalId) ?? entry.journalId,
      body: withPictures(entry.body, sources),
    });
  }
  const usedJournals = new Set(added.map((entry) => entry.journalId));
  const keptJournals = journals.filter(
    (journal) => !plan.newJournals.includes(journal) || usedJournals.has(journal.id),
  );
  checkCancel();
  if (added.length > 0) {
    await (options.write ?? writeListsKept)({
      journals: keptJournals,
      entries: mergeByCreation(current.entries, added),
    });
  }
  options.onProgress?.({ stage: 'saving', done: added.length, total: plan.entries.length });
  return {
    added: added.length,
    alreadyHere: plan.preview.alreadyHere + (plan.entries.length - added.length),
    journalsCreated: keptJournals.length - current.journals.length,
    pictures: sources.size,
    picturesLeftOut: leftOut,
  };
}
