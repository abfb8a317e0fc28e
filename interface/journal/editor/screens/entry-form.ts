// What the writing screens edit, and how it compares with what is stored.

import type { DraftFields, Entry, EntryDraft, EntryFlags } from '../../records';

export interface EntryForm {
  title: string;
  body: string;
  date: Date;
  moodIds: string[];
  topicIds: string[];
  /** Chosen by hand; undefined means automatic filing. */
  journalId: string | undefined;
}

export interface EntryScreenForm extends EntryForm, EntryFlags {}

export const titleMaxLength = 90;

export function emptyForm(now: Date = new Date()): EntryForm {
  return { title: '', body: '', date: now, moodIds: [], topicIds: [], journalId: undefined };
}

export function formFromDraft(draft: EntryDraft): EntryForm {
  return {
    title: draft.title,
    body: draft.body,
    date: new Date(draft.date),
    moodIds: [...draft.moodIds],
    topicIds: [...draft.topicIds],
    journalId: draft.journalId,
  };
}

export function formFromEntry(entry: Entry): EntryScreenForm {
  return {
    title: entry.title,
    body: entry.body,
    date: new Date(entry.date),
    moodIds: [...entry.moodIds],
    topicIds: [...entry.topicIds],
    journalId: entry.journalId,
    private: entry.private,
    locked: entry.locked,
    excludedFromAi: entry.excludedFromAi,
  };
}

/** The draft the new-entry screen keeps: the journal only when one was chosen by hand. */
export function draftFieldsOf(form: EntryForm): DraftFields {
  return {
    title: form.title,
    body: form.body,
    date: form.date.toISOString(),
    moodIds: [...form.moodIds],
    topicIds: [...form.topicIds],
    journalId: form.journalId,
  };
}

const sameList = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((value, index) => value === b[index]);

/** Whether the screen's form differs from the stored entry in anything that "Save" writes. */
export function hasUnsavedChanges(form: EntryScreenForm, entry: Entry): boolean {
  return (
    form.title !== entry.title ||
    form.body !== entry.body ||
    form.date.toISOString() !== new Date(entry.date).toISOString() ||
    form.journalId !== entry.journalId ||
    form.private !== entry.private ||
    form.locked !== entry.locked ||
    form.excludedFromAi !== entry.excludedFromAi ||
    !sameList(form.moodIds, entry.moodIds) ||
    !sameList(form.topicIds, entry.topicIds)
  );
}
