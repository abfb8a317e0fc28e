import { createContext } from 'react';
import type {
  Entry,
  Journal,
  NewEntryFields,
  NewJournalFields,
  QueryOptions,
  QueryResult,
} from '../records';

/** What `useJournals` gives every screen. */
export interface JournalsStore {
  journals: Journal[];
  entries: Entry[];
  /** Appends a journal and returns it. */
  createJournal(fields: NewJournalFields): Journal;
  /** Replaces the named fields of one journal. */
  updateJournal(id: string, changes: Partial<Journal>): void;
  /** Moves the journal's entries to the target journal and removes it; never the default one. */
  deleteJournal(id: string, targetId: string): void;
  /** Creates an entry, puts it first and returns it. */
  saveEntry(fields: NewEntryFields): Entry;
  /** Lays the changes over the entry and returns it as stored. */
  updateEntry(id: string, changes: Partial<Entry>): Entry | undefined;
  /** Removes the entry at once; there is no undo. */
  deleteEntry(id: string): void;
  /** Removes all the named entries with one write of the list; ids it does not hold are ignored. */
  deleteEntries(ids: readonly string[]): void;
  /** The same update as `updateEntry`, for the flag chips. */
  setEntryPrivacy(id: string, changes: Partial<Entry>): Entry | undefined;
  getEntry(id: string): Entry | undefined;
  queryEntries(options?: QueryOptions): QueryResult;
  /** The journal automatic filing picks for an entry with this date and these topics. */
  resolveAuto(date: Date | string, topicIds: readonly string[]): Journal;
  /** Replaces both lists with a fresh read of storage, after an import, restore or deletion. */
  reload(): void;
}

export const JournalsContext = createContext<JournalsStore | null>(null);
