// The journal-for-AI file: chosen entries as Markdown, for the user to carry to an AI app of
// their own. Nothing is sent; the privacy rules hold as for every request.

import { loadJournalData, entryTime, parseCalendarDate, endOfLocalDay } from '../../journal';
import type { Entry, Journal } from '../../journal';
import { formatNumber, type Language } from '../../ui';
import { fileDate, fileDateTime, localIsoDate, startOfLocalDayBefore } from './dates';
import { downloadTextFile } from './download';
import { labelledPlainText } from './plain-text';
import { isWithheldFromAi } from './selection';
import { contextStrings, dateLocale } from './strings';

export type JournalFileScope = 'recent30' | 'past7' | 'dateRange' | 'all';

export interface JournalFileOptions {
  scope: JournalFileScope;
  /** YYYY-MM-DD; empty or missing means no bound. */
  dateFrom?: string;
  dateTo?: string;
  /** Default 40, at least 1. */
  maxEntries?: number;
  /** Default 24000, at least 1000. */
  maxCharacters?: number;
}

export interface JournalFile {
  fileName: string;
  mimeType: string;
  text: string;
  includedCount: number;
  eligibleCount: number;
  /** Private, locked and AI-excluded entries, whatever their date. */
  excludedCount: number;
  shortenedCount: number;
  skippedForBudgetCount: number;
  scopeLabel: string;
}

export interface JournalFileSource {
  /** The journals and entries to draw on; read from storage when not given. */
  lists?: { journals: readonly Journal[]; entries: readonly Entry[] };
  now?: Date;
  locale?: string;
  /**
   * The language of the file's headings and notes, as chosen when it is made; English when not
   * given. The entries' own text is never translated.
   */
  language?: Language;
}

type FileText = ReturnType<typeof contextStrings.textIn>;

export const journalFileMimeType = 'text/markdown;charset=utf-8';
export const defaultFileEntryLimit = 40;
export const defaultFileCharacterBudget = 24_000;
/** Below this many characters of budget, an entry that does not fit whole is left out. */
const shortestShortening = 600;

function limitOf(value: number | undefined, fallback: number, least: number): number {
  return typeof value === 'number' && Number.isFinite(value)
    ? Math.max(least, Math.floor(value))
    : fallback;
}

function trimmed(text: string | undefined): string | undefined {
  const value = text?.trim();
  return value ? value : undefined;
}

function scopeWindow(
  options: JournalFileOptions,
  now: Date,
  locale: string | undefined,
  text: FileText,
): { from: number; to: number; label: string } | undefined {
  switch (options.scope) {
    case 'past7':
      return {
        from: startOfLocalDayBefore(now, 7).getTime(),
        to: Infinity,
        label: text.t('past7'),
      };
    case 'recent30':
      return {
        from: startOfLocalDayBefore(now, 30).getTime(),
        to: Infinity,
        label: text.t('recent30'),
      };
    case 'dateRange': {
      const fromText = trimmed(options.dateFrom);
      const toText = trimmed(options.dateTo);
      const fromDay = fromText ? parseCalendarDate(fromText) : undefined;
      const toDay = toText ? parseCalendarDate(toText) : undefined;
      return {
        from: fromDay ? fromDay.getTime() : -Infinity,
        to: toDay ? endOfLocalDay(toDay).getTime() : Infinity,
        label: text.t('range', {
          from: fromText ?? text.t('beginning'),
          to: toText ?? fileDate(now, locale),
        }),
      };
    }
    default:
      return undefined;
  }
}

// Cutting between the two halves of a surrogate pair would leave half a character.
function cutAt(text: string, length: number): string {
  const code = text.charCodeAt(length - 1);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? length - 1 : length);
}

/** Builds the journal-for-AI file. */
export function journalForAiFile(
  options: JournalFileOptions,
  source: JournalFileSource = {},
): JournalFile {
  const now = source.now ?? new Date();
  const language = source.language ?? 'en';
  const locale = dateLocale(language, source.locale);
  const texts = contextStrings.textIn(language);
  const t = (key: Parameters<FileText['t']>[0], params?: Record<string, string | number>) =>
    texts.t(key, params);
  const { journals, entries } = source.lists ?? loadJournalData();
  const maxEntries = limitOf(options.maxEntries, defaultFileEntryLimit, 1);
  const maxCharacters = limitOf(options.maxCharacters, defaultFileCharacterBudget, 1000);
  const window = scopeWindow(options, now, locale, texts);
  const scopeLabel = window?.label ?? t('allEligible');

  let excludedCount = 0;
  const eligible: Entry[] = [];
  const times: number[] = [];
  for (const entry of entries) {
    if (isWithheldFromAi(entry)) {
      excludedCount += 1;
      continue;
    }
    const time = entryTime(entry);
    if (window && !(time >= window.from && time <= window.to)) continue;
    eligible.push(entry);
    times.push(Number.isNaN(time) ? -Infinity : time);
  }
  // Newest first (ties in list order), the first few of them, then written oldest first.
  const order = eligible.map((_entry, at) => at);
  order.sort((a, b) => times[b]! - times[a]! || a - b);
  const chosen = order
    .slice(0, maxEntries)
    .reverse()
    .map((at) => eligible[at]!);

  const names = new Map(journals.map((journal) => [journal.id, journal.name]));
  const sections: string[][] = [];
  let used = 0;
  let shortenedCount = 0;
  let skippedForBudgetCount = 0;
  for (const entry of chosen) {
    const whole = labelledPlainText(entry, t('file.imageOmitted'), {
      describeImages: false,
    }).trim();
    if (!whole) continue;
    const left = maxCharacters - used;
    let body: string;
    let shortened = false;
    if (left <= 0) {
      skippedForBudgetCount += 1;
      continue;
    } else if (whole.length <= left) {
      body = whole;
      used += whole.length;
    } else if (left >= shortestShortening) {
      const marker = t('file.shortenedMarker');
      body = `${cutAt(whole, left - marker.length - 3).trimEnd()}\n\n${marker}`;
      used = maxCharacters;
      shortened = true;
      shortenedCount += 1;
    } else {
      skippedForBudgetCount += 1;
      continue;
    }
    const title = entry.title.trim() || t('untitled');
    const lines = [
      `### ${sections.length + 1}. ${fileDate(entry.date, locale)} - ${title}`,
      '',
      t('file.journal', { name: names.get(entry.journalId) ?? t('file.unknownJournal') }),
    ];
    if (entry.topicIds.length > 0)
      lines.push(t('file.topics', { list: entry.topicIds.join(', ') }));
    if (entry.moodIds.length > 0) lines.push(t('file.moods', { list: entry.moodIds.join(', ') }));
    if (shortened) lines.push(t('file.shortenedNote'));
    lines.push('', body, '');
    sections.push(lines);
  }

  // English figures keep the grouping of the locale they were given, as they always have.
  const budget =
    language === 'en'
      ? maxCharacters.toLocaleString(locale)
      : formatNumber(language, maxCharacters);
  const lines = [
    t('file.title'),
    '',
    t('file.intro'),
    '',
    t('file.privacyHeading'),
    '',
    t('file.notSent'),
    t('file.leftOut'),
    t('file.review'),
    '',
    t('file.summaryHeading'),
    '',
    t('file.created', { date: fileDateTime(now, locale) }),
    t('file.scope', { scope: scopeLabel }),
    t('file.included', { count: sections.length }),
    t('file.eligible', { count: eligible.length }),
    t('file.excluded', { count: excludedCount }),
    t('file.limit', { count: maxEntries }),
    t('file.budget', { count: budget }),
  ];
  if (shortenedCount !== 0 || skippedForBudgetCount !== 0) {
    lines.push(
      t('file.shortened', { count: shortenedCount }),
      t('file.skipped', { count: skippedForBudgetCount }),
    );
  }
  lines.push('', t('file.entriesHeading'), '');
  let text: string;
  if (sections.length > 0) {
    text = `${[...lines, ...sections.flat()].join('\n').trimEnd()}\n`;
  } else {
    text = [...lines, t('file.nothingMatched')].join('\n');
  }

  return {
    fileName: `quenby-journal-for-ai-${localIsoDate(now)}.md`,
    mimeType: journalFileMimeType,
    text,
    includedCount: sections.length,
    eligibleCount: eligible.length,
    excludedCount,
    shortenedCount,
    skippedForBudgetCount,
    scopeLabel,
  };
}

/** Builds the journal-for-AI file and hands it to the user as a download. */
export function downloadJournalForAiFile(
  options: JournalFileOptions,
  source: JournalFileSource = {},
): JournalFile {
  const file = journalForAiFile(options, source);
  downloadTextFile(file.fileName, file.mimeType, file.text);
  return file;
}
