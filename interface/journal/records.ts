// The journal's stored records. Times are ISO-8601 texts in UTC with milliseconds; calendar
// logic (days, months, years) always works in the local time zone.

/** How a journal claims new entries when the writer leaves the choice to automatic filing. */
export type AutoRule =
  | { kind: 'manual' }
  | { kind: 'year'; year: number }
  /** `month` is zero-based: 0 is January. */
  | { kind: 'month'; year: number; month: number }
  | { kind: 'topic'; topicId: string };

export type AutoRuleKind = AutoRule['kind'];

export interface Journal {
  id: string;
  name: string;
  /** A CSS colour. */
  color: string;
  description?: string;
  /** Receives entries that no rule claims (the first journal so marked). Absent means false. */
  isDefault?: boolean;
  autoRule: AutoRule;
  createdAt: string;
}

/** The three flags that keep an entry away from the AI features and mark it in lists. */
export interface EntryFlags {
  private: boolean;
  locked: boolean;
  excludedFromAi: boolean;
}

export interface Entry extends EntryFlags {
  id: string;
  /** The moment the entry is about. */
  date: string;
  /** May be empty; screens show "Untitled". */
  title: string;
  /** HTML from the editor, or plain text from older or imported data; may be empty. */
  body: string;
  moodIds: string[];
  topicIds: string[];
  journalId: string;
  createdAt: string;
  updatedAt: string;
}

/** Unfinished writing from the new-entry screen. */
export interface EntryDraft extends EntryFlags {
  id: string;
  date: string;
  title: string;
  body: string;
  moodIds: string[];
  topicIds: string[];
  /** Absent means: file automatically. */
  journalId?: string;
  createdAt: string;
  updatedAt: string;
}

export interface Profile {
  /** The workspace name: trimmed, at most 32 characters. */
  name: string;
  updatedAt: string;
}

/** What a screen gives to create an entry. */
export interface NewEntryFields extends Partial<EntryFlags> {
  date: string;
  title: string;
  body: string;
  moodIds: string[];
  topicIds: string[];
  journalId: string;
  createdAt?: string;
  updatedAt?: string;
}

/** What a screen gives to create a journal. */
export interface NewJournalFields {
  name: string;
  color: string;
  autoRule: AutoRule;
  description?: string;
}

/**
 * What a screen gives to save a draft. Fields are laid over the stored draft, so a field given
 * as `undefined` (for example `journalId` after the writer went back to automatic filing)
 * clears the stored value.
 */
export type DraftFields = Partial<Omit<EntryDraft, 'id' | 'createdAt' | 'updatedAt'>>;

export type QueryVisibility = 'all' | 'private' | 'notPrivate';
export type QueryAiAccess = 'all' | 'included' | 'excluded';
export type QueryLockState = 'all' | 'locked' | 'unlocked';
export type QuerySort = 'newest' | 'oldest' | 'updatedNewest' | 'title';

export interface QueryOptions {
  text?: string;
  /** `all` (the default) or a journal id. */
  journalId?: string;
  /** Every one of these must be on an entry. */
  moodIds?: string[];
  topicIds?: string[];
  /** A date value, or a calendar-date text (2026-03-09) that stands for that local day. */
  dateFrom?: Date | string;
  dateTo?: Date | string;
  visibility?: QueryVisibility;
  aiAccess?: QueryAiAccess;
  locked?: QueryLockState;
  sort?: QuerySort;
  /** A positive number; anything else means no limit. */
  limit?: number;
}

export interface QueryCounts {
  privateEntries: number;
  lockedEntries: number;
  aiExcludedEntries: number;
  journals: Record<string, number>;
  moods: Record<string, number>;
  topics: Record<string, number>;
}

export interface QueryResult {
  entries: Entry[];
  /** How many entries passed the filters, before the limit. */
  total: number;
  counts: QueryCounts;
}

export interface MonthGroup {
  /** Four-digit year, a hyphen and the zero-based month as two digits: March 2026 is 2026-02. */
  key: string;
  /** Month written long and year numeric, in the user's locale. */
  label: string;
  entries: Entry[];
}
