// The stored items behind each count of the data screen.

import { bodyExcerpt } from '../../journal/body-text';
import { journalRuleLabel } from '../../journal/filing';
import {
  builtInJournals,
  createBuiltInJournals,
  everydayJournalId,
} from '../../journal/built-in-journals';
import { defaultJournal } from '../../journal/normalise';
import type { Entry, Journal } from '../../journal/records';
import type { AiPrefs } from '../prefs/ai-prefs-record';
import { localeOf } from '../../ui/language/format';
import { sentenceIn } from '../../ui/language/sentences';
import type { AreaText } from '../../ui/language/area-strings';
import type { Language } from '../../ui/language/translate';
import { dataToolStrings } from './strings';
import {
  readAiPrefs,
  readChatSessions,
  readEntryDrafts,
  readJournalLists,
  type WorkspaceLists,
} from './workspace';

export interface StoredItem {
  id: string;
  title: string;
  meta: string;
  description: string;
}

export interface StoredItemsInventory {
  entries: StoredItem[];
  journals: StoredItem[];
  privateEntries: StoredItem[];
  aiExcludedEntries: StoredItem[];
  aiRequests: StoredItem[];
  chatSessions: StoredItem[];
  entryDrafts: StoredItem[];
  providers: StoredItem[];
}

const excerptLength = 110;

const dateFormats = new Map<string, Intl.DateTimeFormat>();

/** A date as the user's locale writes it with short month, day and year ("Mar 9, 2026"). */
export function inventoryDate(time: string | number, locale?: string): string {
  const key = locale ?? '';
  let format = dateFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { month: 'short', day: 'numeric', year: 'numeric' });
    dateFormats.set(key, format);
  }
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? '' : format.format(date);
}

/** The parts that are not empty, joined with " · ". */
function meta(...parts: Array<string | undefined>): string {
  return parts.filter((part): part is string => Boolean(part)).join(' · ');
}

type Words = AreaText<typeof dataToolStrings.en>;

function newestFirst(entries: readonly Entry[]): Entry[] {
  const times = new Map(entries.map((entry) => [entry, Date.parse(entry.date)]));
  return [...entries].sort((a, b) => times.get(b)! - times.get(a)!);
}

function entryItems(
  entries: readonly Entry[],
  journals: readonly Journal[],
  limit: number,
  locale: string | undefined,
  { t, language }: Words,
): StoredItem[] {
  const names = new Map(
    journals.map((journal) => [journal.id, firstWritten(journal, 'name', language)]),
  );
  // Only the items shown are described: an excerpt of every entry of a long journal is slow.
  return newestFirst(entries)
    .slice(0, limit)
    .map((entry) => ({
      id: entry.id,
      title: entry.title.trim() || t('inventory.untitledEntry'),
      meta: meta(
        inventoryDate(entry.date, locale),
        names.get(entry.journalId) ?? t('inventory.journal'),
      ),
      description: bodyExcerpt(entry.body, excerptLength),
    }));
}

/**
 * A built-in journal's name or description while it is as first written: in the interface
 * language when the tables know it. A writer's own words stay as written.
 */
function firstWritten(journal: Journal, field: 'name' | 'description', language: Language) {
  const text = journal[field] ?? '';
  const year = journal.autoRule.kind === 'year' ? journal.autoRule.year : undefined;
  const original =
    journal.id === everydayJournalId
      ? builtInJournals()[0]
      : year !== undefined && journal.id === `year-${year}`
        ? createBuiltInJournals(new Date(year, 6, 1))[1]
        : undefined;
  return original && original[field] === text ? sentenceIn(language, text).text : text;
}

function journalItems(
  journals: readonly Journal[],
  locale: string | undefined,
  { t, language }: Words,
): StoredItem[] {
  const fallback = defaultJournal(journals);
  return journals.map((journal) => ({
    id: journal.id,
    title: firstWritten(journal, 'name', language),
    // The journal's own words for its rule, in the interface language when its tables have them.
    meta:
      journal === fallback
        ? t('inventory.defaultJournal')
        : sentenceIn(language, journalRuleLabel(journal.autoRule, locale)).text,
    description: firstWritten(journal, 'description', language),
  }));
}

function requestItems(
  prefs: AiPrefs | null,
  limit: number,
  locale: string | undefined,
  { t }: Words,
) {
  return (prefs?.requests ?? []).slice(0, limit).map((record, index): StoredItem => ({
    id: typeof record.id === 'string' ? record.id : `request-${index}`,
    title: t(record.featureId === 'chat' ? 'inventory.aiChat' : 'inventory.reflectionNudge'),
    meta: meta(
      typeof record.provider?.label === 'string' ? record.provider.label : undefined,
      inventoryDate(record.timestamp, locale),
    ),
    description:
      typeof record.summary === 'string' && record.summary.trim() !== ''
        ? record.summary
        : bodyExcerpt(typeof record.fullText === 'string' ? record.fullText : '', excerptLength),
  }));
}

function providerItems(prefs: AiPrefs | null, { t }: Words): StoredItem[] {
  const text = (value: unknown) => (typeof value === 'string' ? value : '');
  const local = (prefs?.localProviders ?? []).map((profile): StoredItem => ({
    id: profile.id,
    title: profile.label,
    meta: meta(t('inventory.local'), 'Ollama', profile.model),
    description: t('inventory.localDescription'),
  }));
  const cloud = (prefs?.cloudProviders ?? []).map((profile): StoredItem => ({
    id: text(profile.id),
    title: text(profile.label),
    meta: meta(t('inventory.cloud'), text(profile.vendor), text(profile.model)),
    description: t('inventory.cloudDescription'),
  }));
  return [...local, ...cloud];
}

/**
 * The inventory of what is stored. With a `limit`, each list holds at most that many items (its
 * first ones); the counts of the storage summary give the totals.
 */
export function storedItemsInventory(
  options: {
    limit?: number;
    /** The language of the lists' own words, and of dates unless `locale` says otherwise. */
    language?: Language;
    locale?: string;
    now?: Date;
    lists?: WorkspaceLists;
  } = {},
): StoredItemsInventory {
  const { limit = Number.POSITIVE_INFINITY, language = 'en', now = new Date(), lists } = options;
  const locale = options.locale ?? localeOf(language);
  const words = dataToolStrings.textIn(language);
  const { t } = words;
  const { journals, entries } = readJournalLists(now, lists);
  const prefs = readAiPrefs();
  const grouping = new Intl.NumberFormat(locale);
  return {
    entries: entryItems(entries, journals, limit, locale, words),
    journals: journalItems(journals, locale, words).slice(0, limit),
    privateEntries: entryItems(
      entries.filter((entry) => entry.private),
      journals,
      limit,
      locale,
      words,
    ),
    aiExcludedEntries: entryItems(
      entries.filter((entry) => entry.excludedFromAi),
      journals,
      limit,
      locale,
      words,
    ),
    aiRequests: requestItems(prefs, limit, locale, words),
    chatSessions: readChatSessions(now)
      .slice(0, limit)
      .map((session) => ({
        id: session.id,
        title: session.title.trim() || t('inventory.newChat'),
        meta: meta(
          words.plural('inventory.messages', session.messages.length),
          words.plural('inventory.requests', session.usage.requestCount),
          session.provider?.label,
        ),
        description: t('inventory.chatDescription', {
          date: inventoryDate(session.updatedAt, locale),
          tokens: grouping.format(session.usage.estimatedTokens),
        }),
      })),
    entryDrafts: readEntryDrafts()
      .slice(0, limit)
      .map((draft) => ({
        id: draft.id,
        title: draft.title.trim() || t('inventory.untitledDraft'),
        meta: t('inventory.draftUpdated', { date: inventoryDate(draft.updatedAt, locale) }),
        description: bodyExcerpt(draft.body, excerptLength) || t('inventory.draftDescription'),
      })),
    providers: providerItems(prefs, words).slice(0, limit),
  };
}
