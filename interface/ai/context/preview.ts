// What the chat scope chooser shows before a chat starts: which entries the scope can draw on,
// from how many journals, and how many the privacy rules keep out.

import {
  endOfLocalDay,
  entryTime,
  parseCalendarDate,
  type Entry,
  type Journal,
} from '../../journal';
import type { Language } from '../../ui';
import { shortDate, startOfLocalDayBefore } from './dates';
import { isWithheldFromAi } from './selection';
import { contextStrings, dateLocale } from './strings';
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
  /** The language of the labels and dates; English when not given. */
  language?: Language;
}

export const previewLimit = 10;

function trimmed(text: string | undefined): string | undefined {
  const value = text?.trim();
  return value ? value : undefined;
}

/** The preview of a chat scope; counts go by each entry's date, not its creation time. */
export function contextPreview(input: ContextPreviewInput): ContextPreview {
  const now = input.now ?? new Date();
  const { scope } = input;
  const language = input.language ?? 'en';
  const locale = dateLocale(language, input.locale);
  const text = contextStrings.textIn(language);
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
      dateLabel = text.t('range', { from: shortDate(start, now, locale), to: today });
      break;
    }
    case 'dateRange': {
      const start = trimmed(input.dateRange?.from);
      const end = trimmed(input.dateRange?.to);
      from = (start ? parseCalendarDate(start)?.getTime() : undefined) ?? from;
      const endDay = end ? parseCalendarDate(end) : undefined;
      to = endOfLocalDay(endDay ?? now).getTime();
      dateLabel = text.t('range', { from: start ?? text.t('beginning'), to: end ?? today });
      break;
    }
    case 'noJournalContext':
      dateLabel = text.t('noJournalContext');
      break;
    default:
      dateLabel = text.t('relevant');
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
  const unknownJournal = text.t('unknownJournal');
  const names: string[] = [];
  const entries = newest.map(({ entry }) => {
    const journalName = journalNames.get(entry.journalId) ?? unknownJournal;
    if (!names.includes(journalName)) names.push(journalName);
    return {
      id: entry.id,
      title: entry.title.trim() || text.t('untitled'),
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
