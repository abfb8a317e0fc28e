// Drafts live only in storage: every operation reads the list, changes it and writes it back.

import { readStoredText, storageKeys, whenStored, writeStoredText } from '../../foundation';
import { putDraft, withoutDraft } from '../drafts';
import { normaliseDrafts } from '../normalise';
import type { DraftFields, EntryDraft } from '../records';

/** The newest text of the list this module wrote or read, with the drafts it stands for. */
let known: { text: string; drafts: readonly EntryDraft[] } | undefined;

const byNewest = (a: EntryDraft, b: EntryDraft) =>
  Date.parse(b.updatedAt) - Date.parse(a.updatedAt);

function parseDrafts(text: string | null): EntryDraft[] {
  if (text === null || text === '') return [];
  try {
    return normaliseDrafts(JSON.parse(text) as unknown);
  } catch {
    return [];
  }
}

/** The stored drafts, newest first. */
export function readDrafts(): EntryDraft[] {
  // The new-entry screen saves on every key press: when storage still holds the text written
  // last, its drafts are already known, and a long body (pictures included) is not parsed and
  // normalised again for every key. Any other text is read afresh.
  const text = readStoredText(storageKeys.entryDrafts);
  if (known === undefined || text !== known.text) {
    const drafts = parseDrafts(text);
    known = text === null ? undefined : { text, drafts };
    return [...drafts];
  }
  return [...known.drafts];
}

function writeDrafts(drafts: readonly EntryDraft[]): void {
  const text = JSON.stringify(drafts);
  writeStoredText(storageKeys.entryDrafts, text);
  // What a fresh read of this text gives: the same drafts (already normalised), newest first.
  known = { text, drafts: [...drafts].sort(byNewest) };
}

/** Drafts whose entry is saved but not yet confirmed by the vault; no screen takes them up. */
const settling = new Set<string>();

/** The draft the new-entry screen restores, if any. */
export function latestDraft(): EntryDraft | undefined {
  return readDrafts().find((draft) => !settling.has(draft.id));
}

/** Saves the draft of that id (a new one without an id) and returns it as stored. */
export function saveDraft(fields: DraftFields, id?: string): EntryDraft {
  const { draft, drafts } = putDraft(readDrafts(), fields, id);
  writeDrafts(drafts);
  return draft;
}

export function removeDraft(id: string): void {
  writeDrafts(withoutDraft(readDrafts(), id));
}

/**
 * Removes the draft of an entry just saved, once the entry list holding it is stored for good.
 * Until then the draft stays, so a crash before the vault confirmed the list loses neither; if
 * the list could not be stored the draft is kept for the next start. Resolves with whether the
 * draft was removed.
 */
export async function removeDraftOnceSaved(id: string): Promise<boolean> {
  settling.add(id);
  const stored = await whenStored(storageKeys.entries);
  settling.delete(id);
  if (stored) removeDraft(id);
  else console.warn('Quenby kept the draft of an entry the vault has not stored.', id);
  return stored;
}

export function clearDrafts(): void {
  writeDrafts([]);
}
