// Everything read from storage passes through these before use: bad elements are repaired or
// dropped and missing values fall back to defaults, silently.

import { builtInJournals, everydayJournalId } from './built-in-journals';
import { isoFromStored } from './dates';
import { createId } from './ids';
import type { AutoRule, Entry, EntryDraft, Journal } from './records';

type Fields = Record<string, unknown>;

function isRecord(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isNonEmptyText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

function isNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function textOr(value: unknown, fallback: string): string {
  return typeof value === 'string' ? value : fallback;
}

function textElements(value: unknown): string[] {
  return Array.isArray(value)
    ? value.filter((item): item is string => typeof item === 'string')
    : [];
}

/** A clean copy of a valid rule, or undefined when the rule is not valid. */
export function normaliseAutoRule(value: unknown): AutoRule | undefined {
  if (!isRecord(value)) return undefined;
  switch (value.kind) {
    case 'manual':
      return { kind: 'manual' };
    case 'year':
      return isNumber(value.year) ? { kind: 'year', year: value.year } : undefined;
    case 'month':
      return isNumber(value.year) && isNumber(value.month)
        ? { kind: 'month', year: value.year, month: value.month }
        : undefined;
    case 'topic':
      return isNonEmptyText(value.topicId) ? { kind: 'topic', topicId: value.topicId } : undefined;
    default:
      return undefined;
  }
}

function normaliseJournal(value: unknown, nowIso: string): Journal | undefined {
  if (!isRecord(value)) return undefined;
  const { id, name, color } = value;
  const autoRule = normaliseAutoRule(value.autoRule);
  if (!isNonEmptyText(id) || !isNonEmptyText(name) || !isNonEmptyText(color) || !autoRule) {
    return undefined;
  }
  return {
    id,
    name,
    color,
    ...(typeof value.description === 'string' ? { description: value.description } : {}),
    ...(value.isDefault === true ? { isDefault: true } : {}),
    autoRule,
    createdAt: isoFromStored(value.createdAt) ?? nowIso,
  };
}

/**
 * The journal list: unusable journals are dropped, an empty result brings back the built-in
 * list, and at least one journal is marked default.
 */
export function normaliseJournals(value: unknown, now: Date = new Date()): Journal[] {
  const nowIso = now.toISOString();
  const stored = Array.isArray(value) ? value : builtInJournals();
  let journals = stored
    .map((item) => normaliseJournal(item, nowIso))
    .filter((journal): journal is Journal => journal !== undefined);
  if (journals.length === 0) journals = builtInJournals();
  if (!journals.some((journal) => journal.isDefault)) {
    const [first, ...rest] = journals;
    journals = [withDefaultMark(first!), ...rest];
  }
  return journals;
}

function withDefaultMark(journal: Journal): Journal {
  const { autoRule, createdAt, ...head } = journal;
  return { ...head, isDefault: true, autoRule, createdAt };
}

/** The journal that receives entries no rule claims: the first marked default, else the first. */
export function defaultJournal(journals: readonly Journal[]): Journal | undefined {
  return journals.find((journal) => journal.isDefault) ?? journals[0];
}

/** The journal id given to entries stored without one. */
export function fallbackJournalId(journals: readonly Journal[]): string {
  return defaultJournal(journals)?.id ?? everydayJournalId;
}

/** One entry, repaired. A non-object counts as an empty object. */
export function normaliseEntry(
  value: unknown,
  fallbackJournal: string,
  now: Date = new Date(),
): Entry {
  const fields: Fields = isRecord(value) ? value : {};
  const date = isoFromStored(fields.date) ?? now.toISOString();
  const createdAt = isoFromStored(fields.createdAt) ?? date;
  const updatedAt = isoFromStored(fields.updatedAt) ?? createdAt;
  return {
    id: isNonEmptyText(fields.id) ? fields.id : createId('e'),
    date,
    title: textOr(fields.title, ''),
    body: textOr(fields.body, ''),
    moodIds: textElements(fields.moodIds),
    topicIds: textElements(fields.topicIds),
    // An id that names no journal is kept: the journal may come back with an import.
    journalId: isNonEmptyText(fields.journalId) ? fields.journalId : fallbackJournal,
    createdAt,
    updatedAt,
    private: fields.private === true,
    locked: fields.locked === true,
    excludedFromAi: fields.excludedFromAi === true,
  };
}

/**
 * The entry list, with entries stored without a journal given the default journal. Entries that
 * share an id (an imported file can bring them) are cut to one, the copy with the latest
 * `updatedAt` (the first of equals), so that deleting the entry the user sees never takes
 * another copy with it.
 */
export function normaliseEntries(
  value: unknown,
  journals: readonly Journal[],
  now: Date = new Date(),
): Entry[] {
  if (!Array.isArray(value)) return [];
  const fallback = fallbackJournalId(journals);
  return newestOfEachId(value.map((item) => normaliseEntry(item, fallback, now)));
}

function newestOfEachId(entries: Entry[]): Entry[] {
  const chosen = new Map<string, Entry>();
  let repeated = false;
  for (const entry of entries) {
    const other = chosen.get(entry.id);
    if (other === undefined) {
      chosen.set(entry.id, entry);
      continue;
    }
    repeated = true;
    if (Date.parse(entry.updatedAt) > Date.parse(other.updatedAt)) chosen.set(entry.id, entry);
  }
  if (!repeated) return entries;
  return entries.filter((entry) => chosen.get(entry.id) === entry);
}

/** One draft, repaired. A non-object counts as an empty object. */
export function normaliseDraft(value: unknown, now: Date = new Date()): EntryDraft {
  const fields: Fields = isRecord(value) ? value : {};
  const nowIso = now.toISOString();
  const createdAt = isoFromStored(fields.createdAt) ?? nowIso;
  return {
    id: isNonEmptyText(fields.id) ? fields.id : createId('draft'),
    date: isoFromStored(fields.date) ?? nowIso,
    title: textOr(fields.title, ''),
    body: textOr(fields.body, ''),
    moodIds: textElements(fields.moodIds),
    topicIds: textElements(fields.topicIds),
    ...(isNonEmptyText(fields.journalId) ? { journalId: fields.journalId } : {}),
    createdAt,
    updatedAt: isoFromStored(fields.updatedAt) ?? createdAt,
    private: fields.private === true,
    locked: fields.locked === true,
    excludedFromAi: fields.excludedFromAi === true,
  };
}

/** The draft list, newest `updatedAt` first (ties keep their stored order). */
export function normaliseDrafts(value: unknown, now: Date = new Date()): EntryDraft[] {
  if (!Array.isArray(value)) return [];
  return value
    .map((item) => normaliseDraft(item, now))
    .sort((a, b) => Date.parse(b.updatedAt) - Date.parse(a.updatedAt));
}
