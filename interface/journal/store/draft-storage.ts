// Drafts live only in storage: every operation reads the list, changes it and writes it back.

import { readStoredJson, storageKeys, writeStoredJson } from '../../foundation';
import { putDraft, withoutDraft } from '../drafts';
import { normaliseDrafts } from '../normalise';
import type { DraftFields, EntryDraft } from '../records';

/** The stored drafts, newest first. */
export function readDrafts(): EntryDraft[] {
  return normaliseDrafts(readStoredJson(storageKeys.entryDrafts, []));
}

/** The draft the new-entry screen restores, if any. */
export function latestDraft(): EntryDraft | undefined {
  return readDrafts()[0];
}

/** Saves the draft of that id (a new one without an id) and returns it as stored. */
export function saveDraft(fields: DraftFields, id?: string): EntryDraft {
  const { draft, drafts } = putDraft(readDrafts(), fields, id);
  writeStoredJson(storageKeys.entryDrafts, drafts);
  return draft;
}

export function removeDraft(id: string): void {
  writeStoredJson(storageKeys.entryDrafts, withoutDraft(readDrafts(), id));
}

export function clearDrafts(): void {
  writeStoredJson(storageKeys.entryDrafts, []);
}
