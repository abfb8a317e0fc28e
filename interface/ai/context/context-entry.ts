// Journal entries as context entries: what the selection's data model holds for an entry.

import type { Entry } from '../../journal';
import { contextImageLabel, labelledPlainText } from './plain-text';
import type { ContextEntry } from './types';

/**
 * The context entry of a journal entry, as it stands now. Its body is rendered to plain text when
 * first read, so a caller that keeps a few of many entries renders only those.
 */
export function contextEntryOf(entry: Entry): ContextEntry {
  let body: string | undefined;
  return {
    id: entry.id,
    title: entry.title,
    get body() {
      return (body ??= labelledPlainText(entry, contextImageLabel));
    },
    createdAt: entry.createdAt || entry.date,
    journalId: entry.journalId,
    tags: entry.topicIds,
    private: entry.private === true,
    locked: entry.locked === true,
    excludedFromAi: entry.excludedFromAi === true,
  };
}
