// What the journal-for-AI file may hold for an export choice: counts, names and the newest
// entries, worked out from the lists the journal store already holds.

import {
  endOfLocalDay,
  entryTime,
  parseCalendarDate,
  type Entry,
  type Journal,
  shownJournalName,
} from '../../journal';
import type { Language } from '../../ui';
import {
  contextStrings,
  dateLocale,
  defaultFileEntryLimit,
  isWithheldFromAi,
  shortDate,
  type JournalFileScope,
} from '../context';

/** The export choice a calling screen keeps while it is shown. */
export interface BrowserAiExportChoice {
  scope: JournalFileScope;
  /** Calendar dates as a date input gives them (2026-03-09), or empty. */
  dateFrom: string;
  dateTo: string;
}

export const initialExportChoice: BrowserAiExportChoice = {
  scope: 'recent30',
  dateFrom: '',
  dateTo: '',
};

export interface ExportPreviewEntry {
  id: string;
  title: string;
  dateLabel: string;
  journalName: string;
}

export interface ExportPreview {
  todayLabel: string;
  dateLabel: string;
  entryCount: number;
  journalCount: number;
  excludedCount: number;
  journalNames: string[];
  entries: ExportPreviewEntry[];
}

export interface ExportPreviewInput {
  choice: BrowserAiExportChoice;
  journals: readonly Journal[];
  entries: readonly Entry[];
  now?: Date;
  locale?: string;
  /** The language of the labels and dates; English when not given. */
  language?: Language;
  /** How many of the newest kept entries to describe in `entries`; all when absent. */
  listed?: number;
}

function startOfDayBefore(now: Date, days: number): Date {
  const start = new Date(now.getTime());
  start.setDate(start.getDate() - days);
  start.setHours(0, 0, 0, 0);
  return start;
}

type ContextText = ReturnType<typeof contextStrings.textIn>;

function window(
  choice: BrowserAiExportChoice,
  now: Date,
  today: string,
  locale: string | undefined,
  text: ContextText,
): { from: number; to: number; label: string } | undefined {
  switch (choice.scope) {
    case 'past7':
    case 'recent30': {
      const start = startOfDayBefore(now, choice.scope === 'past7' ? 7 : 30);
      return {
        from: start.getTime(),
        to: Number.POSITIVE_INFINITY,
        label: text.t('range', { from: shortDate(start, now, locale), to: today }),
      };
    }
    case 'dateRange': {
      const fromText = choice.dateFrom.trim();
      const toText = choice.dateTo.trim();
      const fromDay = fromText ? parseCalendarDate(fromText) : undefined;
      const toDay = toText ? parseCalendarDate(toText) : undefined;
      return {
        from: fromDay ? fromDay.getTime() : Number.NEGATIVE_INFINITY,
        // Without an end the file takes every later entry too, so the count does as well.
        to: toDay ? endOfLocalDay(toDay).getTime() : Number.POSITIVE_INFINITY,
        label: text.t('range', { from: fromText || text.t('beginning'), to: toText || today }),
      };
    }
    default:
      return undefined;
  }
}

// Entry dates as times, kept per entry list: the store replaces its list on every change, so a
// list seen before holds the same entries and the dialog's next change parses no date again.
const entryTimes = new WeakMap<readonly Entry[], Float64Array>();

function entryTimesOf(entries: readonly Entry[]): Float64Array {
  let times = entryTimes.get(entries);
  if (!times) {
    times = Float64Array.from(entries, (entry) => entryTime(entry));
    entryTimes.set(entries, times);
  }
  return times;
}

/** The preview of one export choice; entries go by their date, newest first. */
export function exportPreview(input: ExportPreviewInput): ExportPreview {
  const now = input.now ?? new Date();
  const { choice } = input;
  const language = input.language ?? 'en';
  const locale = dateLocale(language, input.locale);
  const text = contextStrings.textIn(language);
  const unknownJournalName = text.t('unknownJournal');
  const todayLabel = shortDate(now, now, locale);
  const bounds = window(choice, now, todayLabel, locale, text);

  let excludedCount = 0;
  const kept: { entry: Entry; time: number }[] = [];
  const times = entryTimesOf(input.entries);
  for (let at = 0; at < input.entries.length; at += 1) {
    const entry = input.entries[at]!;
    if (isWithheldFromAi(entry)) {
      excludedCount += 1;
      continue;
    }
    const time = times[at]!;
    if (bounds) {
      if (Number.isNaN(time) || time < bounds.from || time > bounds.to) continue;
    }
    kept.push({ entry, time: Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time });
  }
  kept.sort((a, b) => b.time - a.time);
  if (choice.scope === 'all' && kept.length > defaultFileEntryLimit) {
    kept.length = defaultFileEntryLimit;
  }

  // The built-in journals' first names are shown in the interface language, as everywhere.
  const nameOf = new Map(
    input.journals.map((journal) => [journal.id, shownJournalName(journal, language)]),
  );
  const journalNames: string[] = [];
  const seen = new Set<string>();
  for (const { entry } of kept) {
    const journalName = nameOf.get(entry.journalId) ?? unknownJournalName;
    if (!seen.has(journalName)) {
      seen.add(journalName);
      journalNames.push(journalName);
    }
  }
  // Dates are written only for the entries a screen lists: a long range keeps thousands.
  const listed = Math.min(kept.length, Math.max(0, input.listed ?? kept.length));
  const entries = kept.slice(0, listed).map(({ entry }) => ({
    id: entry.id,
    title: entry.title.trim() || text.t('untitled'),
    dateLabel: shortDate(entry.date, now, locale),
    journalName: nameOf.get(entry.journalId) ?? unknownJournalName,
  }));

  return {
    todayLabel,
    dateLabel: bounds?.label ?? text.t('allEligible'),
    entryCount: kept.length,
    journalCount: journalNames.length,
    excludedCount,
    journalNames,
    entries,
  };
}
