// The stored items behind each count of the data screen.

import { bodyExcerpt } from '../../journal/body-text';
import { journalRuleLabel } from '../../journal/filing';
import { defaultJournal } from '../../journal/normalise';
import type { Entry, Journal } from '../../journal/records';
import type { AiPrefs } from '../prefs/ai-prefs-record';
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

function plural(count: number, one: string, many: string): string {
  return `${count}${count === 1 ? one : many}`;
}

function newestFirst(entries: readonly Entry[]): Entry[] {
  const times = new Map(entries.map((entry) => [entry, Date.parse(entry.date)]));
  return [...entries].sort((a, b) => times.get(b)! - times.get(a)!);
}

function entryItems(
  entries: readonly Entry[],
  journals: readonly Journal[],
  limit: number,
  locale: string | undefined,
): StoredItem[] {
  const names = new Map(journals.map((journal) => [journal.id, journal.name]));
  // Only the items shown are described: an excerpt of every entry of a long journal is slow.
  return newestFirst(entries)
    .slice(0, limit)
    .map((entry) => ({
      id: entry.id,
      title: entry.title.trim() || 'Untitled entry',
      meta: meta(inventoryDate(entry.date, locale), names.get(entry.journalId) ?? 'Journal'),
      description: bodyExcerpt(entry.body, excerptLength),
    }));
}

function journalItems(journals: readonly Journal[], locale: string | undefined): StoredItem[] {
  const fallback = defaultJournal(journals);
  return journals.map((journal) => ({
    id: journal.id,
    title: journal.name,
    meta: journal === fallback ? 'Default journal' : journalRuleLabel(journal.autoRule, locale),
    description: journal.description ?? '',
  }));
}

function requestItems(prefs: AiPrefs | null, limit: number, locale: string | undefined) {
  return (prefs?.requests ?? []).slice(0, limit).map((record, index): StoredItem => ({
    id: typeof record.id === 'string' ? record.id : `request-${index}`,
    title: record.featureId === 'chat' ? 'AI Chat' : 'Reflection Nudge',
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

function providerItems(prefs: AiPrefs | null): StoredItem[] {
  const text = (value: unknown) => (typeof value === 'string' ? value : '');
  const local = (prefs?.localProviders ?? []).map((profile): StoredItem => ({
    id: profile.id,
    title: profile.label,
    meta: meta('Local', 'Ollama', profile.model),
    description: 'Runs on this computer through Ollama.',
  }));
  const cloud = (prefs?.cloudProviders ?? []).map((profile): StoredItem => ({
    id: text(profile.id),
    title: text(profile.label),
    meta: meta('Cloud', text(profile.vendor), text(profile.model)),
    description: 'API key material is stored separately and is never included in exports.',
  }));
  return [...local, ...cloud];
}

/**
 * The inventory of what is stored. With a `limit`, each list holds at most that many items (its
 * first ones); the counts of the storage summary give the totals.
 */
export function storedItemsInventory(
  options: { limit?: number; locale?: string; now?: Date; lists?: WorkspaceLists } = {},
): StoredItemsInventory {
  const { limit = Number.POSITIVE_INFINITY, locale, now = new Date(), lists } = options;
  const { journals, entries } = readJournalLists(now, lists);
  const prefs = readAiPrefs();
  const grouping = new Intl.NumberFormat(locale);
  return {
    entries: entryItems(entries, journals, limit, locale),
    journals: journalItems(journals, locale).slice(0, limit),
    privateEntries: entryItems(
      entries.filter((entry) => entry.private),
      journals,
      limit,
      locale,
    ),
    aiExcludedEntries: entryItems(
      entries.filter((entry) => entry.excludedFromAi),
      journals,
      limit,
      locale,
    ),
    aiRequests: requestItems(prefs, limit, locale),
    chatSessions: readChatSessions(now)
      .slice(0, limit)
      .map((session) => ({
        id: session.id,
        title: session.title.trim() || 'New chat',
        meta: meta(
          plural(session.messages.length, ' message', ' messages'),
          plural(session.usage.requestCount, ' request', ' requests'),
          session.provider?.label,
        ),
        description: `Updated ${inventoryDate(session.updatedAt, locale)}. Estimated usage: ${grouping.format(session.usage.estimatedTokens)} tokens.`,
      })),
    entryDrafts: readEntryDrafts()
      .slice(0, limit)
      .map((draft) => ({
        id: draft.id,
        title: draft.title.trim() || 'Untitled draft',
        meta: `Updated ${inventoryDate(draft.updatedAt, locale)}`,
        description:
          bodyExcerpt(draft.body, excerptLength) || 'Saved before this entry was published.',
      })),
    providers: providerItems(prefs).slice(0, limit),
  };
}
