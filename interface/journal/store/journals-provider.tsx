import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { storageState } from '../../foundation';
import { createEntry, updateEntryFields } from '../entries';
import { resolveAuto as resolveAutoIn } from '../filing';
import {
  createJournal as newJournal,
  deleteJournalFrom,
  updateJournalIn,
  type JournalLists,
} from '../journals';
import { fallbackJournalId, normaliseJournals } from '../normalise';
import { queryEntries as queryEntriesIn } from '../query';
import type { Entry, Journal, NewEntryFields, NewJournalFields, QueryOptions } from '../records';
import { sampleEntries } from '../samples';
import { loadJournalData, readJournalData, writeEntries, writeJournals } from './journal-data';
import { JournalsContext, type JournalsStore } from './journals-context';

function onFallbackStorage(): boolean {
  return storageState().status?.mode === 'browser-fallback';
}

/**
 * Holds the journals and entries every screen shares. Each change writes the changed list,
 * whole, through the storage layer.
 */
export function JournalsProvider({ children }: { children: ReactNode }) {
  // A first start (no entries value stored at all) begins with sample entries. A run on
  // fallback storage does not know what the vault holds, so it starts from what this device has.
  const [start] = useState(() => readJournalData(onFallbackStorage() ? [] : sampleEntries()));
  const [lists, setLists] = useState<JournalLists>(start.lists);
  // Changes are computed from the latest lists, not from the last render, so several changes
  // made in one event all land.
  const latest = useRef(lists);

  useEffect(() => {
    // Persist the repairs of normalisation and any sample entries right away (not on fallback
    // storage: only what the user writes there is kept). A list storage already holds as it is
    // is not written again: over years of entries that write is tens of megabytes.
    if (onFallbackStorage()) return;
    if (!start.stored.journals) writeJournals(latest.current.journals);
    if (!start.stored.entries) writeEntries(latest.current.entries);
  }, [start]);

  const commit = useCallback((next: JournalLists) => {
    const previous = latest.current;
    if (next.journals === previous.journals && next.entries === previous.entries) return;
    latest.current = next;
    if (next.journals !== previous.journals) writeJournals(next.journals);
    if (next.entries !== previous.entries) writeEntries(next.entries);
    setLists(next);
  }, []);

  const changeEntry = useCallback(
    (id: string, changes: Partial<Entry>): Entry | undefined => {
      const { journals, entries } = latest.current;
      const index = entries.findIndex((entry) => entry.id === id);
      if (index < 0) return undefined;
      const updated = updateEntryFields(entries[index]!, changes);
      commit({ journals, entries: entries.map((entry, at) => (at === index ? updated : entry)) });
      return updated;
    },
    [commit],
  );

  const createJournal = useCallback(
    (fields: NewJournalFields): Journal => {
      const journal = newJournal(fields);
      const { journals, entries } = latest.current;
      commit({ journals: normaliseJournals([...journals, journal]), entries });
      return journal;
    },
    [commit],
  );

  const updateJournal = useCallback(
    (id: string, changes: Partial<Journal>) => {
      const { journals, entries } = latest.current;
      commit({ journals: updateJournalIn(journals, id, changes), entries });
    },
    [commit],
  );

  const deleteJournal = useCallback(
    (id: string, targetId: string) => commit(deleteJournalFrom(latest.current, id, targetId)),
    [commit],
  );

  const saveEntry = useCallback(
    (fields: NewEntryFields): Entry => {
      const { journals, entries } = latest.current;
      const entry = createEntry(fields, fallbackJournalId(journals));
      commit({ journals, entries: [entry, ...entries] });
      return entry;
    },
    [commit],
  );

  const deleteEntry = useCallback(
    (id: string) => {
      const { journals, entries } = latest.current;
      if (!entries.some((entry) => entry.id === id)) return;
      commit({ journals, entries: entries.filter((entry) => entry.id !== id) });
    },
    [commit],
  );

  // A bulk deletion writes the list once, not once per entry: over years of entries each write
  // serialises the whole list.
  const deleteEntries = useCallback(
    (ids: readonly string[]) => {
      const gone = new Set(ids);
      const { journals, entries } = latest.current;
      const kept = entries.filter((entry) => !gone.has(entry.id));
      if (kept.length !== entries.length) commit({ journals, entries: kept });
    },
    [commit],
  );

  const reload = useCallback(() => {
    // A fresh read after an import, restore or deletion; no samples, and nothing written back.
    const next = loadJournalData();
    latest.current = next;
    setLists(next);
  }, []);

  const { journals, entries } = lists;

  const getEntry = useCallback((id: string) => entries.find((entry) => entry.id === id), [entries]);

  const queryEntries = useCallback(
    (options?: QueryOptions) => queryEntriesIn(entries, options),
    [entries],
  );

  const resolveAuto = useCallback(
    (date: Date | string, topicIds: readonly string[]) => resolveAutoIn(journals, date, topicIds)!,
    [journals],
  );

  const store = useMemo<JournalsStore>(
    () => ({
      journals,
      entries,
      createJournal,
      updateJournal,
      deleteJournal,
      saveEntry,
      updateEntry: changeEntry,
      deleteEntry,
      deleteEntries,
      setEntryPrivacy: changeEntry,
      getEntry,
      queryEntries,
      resolveAuto,
      reload,
    }),
    [
      journals,
      entries,
      createJournal,
      updateJournal,
      deleteJournal,
      saveEntry,
      changeEntry,
      deleteEntry,
      deleteEntries,
      getEntry,
      queryEntries,
      resolveAuto,
      reload,
    ],
  );

  return <JournalsContext.Provider value={store}>{children}</JournalsContext.Provider>;
}
