// What the chat scope chooser shows before a chat starts: which entries the scope can draw on,
// from how many journals, and how many the privacy rules keep out.

import {
  endOfLocalDay,
  entryTime,
  parseCalendarDate,
  type Entry,
  type Journal,
} from '../../journal';
import { shortDate, startOfLocalDayBefore } from './dates';
import { contextTitle, isWithheldFromAi } from './selection';
import type { ChatScope, DateRange } from './types';

export interface ContextPreviewEntry {
  id: string;
  /** Trimmed title, or "Untitled entry". */
  title: string;
  /** Short date of the entry's date. */
  dateLabel: string;
  journalName: string;
}

export interface ContextPreview {
  todayLabel: string;
  dateLabel: string;
  entryCount: number;
  journalCount: number;
  /** Distinct journal names, in order of first appearance. */
  journalNames: string[];
  /** Every private, locked or AI-excluded entry, whatever its date. */
  excludedCount: number;
  entries: ContextPreviewEntry[];
}

export interface ContextPreviewInput {
  entries: readonly Entry[];
  journals: readonly Journal[];
  scope: ChatScope;
  dateRange?: DateRange;
  now?: Date;
  locale?: string;
}

export const previewLimit = 10;
export const unknownJournalName = 'Unknown journal';

function trimmed(text: string | undefined): string | undefined {
  const value = text?.trim();
  return value ? value : undefined;
}

/** The preview of a chat scope; counts go by each entry's date, not its creation time. */
export function contextPreview(input: ContextPreviewInput): ContextPreview {
  const now = input.now ?? new Date();
  const { scope, locale } = input;
  const today = shortDate(now, now, locale);
  let from = Number.NEGATIVE_INFINITY;
  let to = Number.POSITIVE_INFINITY;
  let dateLabel: string;
  switch (scope) {
    case 'last7Days':
    case 'last30Days': {
      const days = scope === 'last7Days' ? 7 : 30;
      const start = startOfLocalDayBefore(now, days);
      from = start.getTime();
      dateLabel = `${shortDate(start, now, locale)} to ${today}`;
      break;
    }
    case 'dateRange': {
      const start = trimmed(input.dateRange?.from);
      const end = trimmed(input.dateRange?.to);
      from = (start ? parseCalendarDate(start)?.getTime() : undefined) ?? from;
      const endDay = end ? parseCalendarDate(end) : undefined;
      to = endOfLocalDay(endDay ?? now).getTime();
      dateLabel = `${start ?? 'Beginning'} to ${end ?? today}`;
      break;
    }
    case 'noJournalContext':
      dateLabel = 'No journal context';
      break;
    default:
      dateLabel = 'Relevant eligible entries';
  }

  let excludedCount = 0;
  // The newest `previewLimit` entries in scope, newest first; found in one pass over the list.
  const newest: { entry: Entry; time: number }[] = [];
  const limit = scope === 'noJournalContext' ? 0 : previewLimit;
  const keepsInvalid = scope === 'relevant';
  for (const entry of input.entries) {
    if (isWithheldFromAi(entry)) {
      excludedCount += 1;
      continue;
    }
    if (limit === 0) continue;
    const time = entryTime(entry);
    if (Number.isNaN(time)) {
      if (!keepsInvalid) continue;
    } else if (time < from || time > to) {
      continue;
    }
    const key = Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
    if (newest.length === limit && key <= newest[limit - 1]!.time) continue;
    let at = newest.length;
    while (at > 0 && newest[at - 1]!.time < key) at -= 1;
    newest.splice(at, 0, { entry, time: key });
    if (newest.length > limit) newest.pop();
  }

  const journalNames = new Map(input.journals.map((journal) => [journal.id, journal.name]));
  const names: string[] = [];
  const entries = newest.map(({ entry }) => {
    const journalName = journalNames.get(entry.journalId) ?? unknownJournalName;
    if (!names.includes(journalName)) names.push(journalName);
    return {
      id: entry.id,
      title: contextTitle(entry.title),
      dateLabel: shortDate(entry.date, now, locale),
      journalName,
    };
  });
  return {
    todayLabel: today,
    dateLabel,
    entryCount: entries.length,
    journalCount: names.length,
    journalNames: names,
    excludedCount,
    entries,
  };
}
