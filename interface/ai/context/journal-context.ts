// Context entries of the journal store's entry list, with what the journal already keeps for
// that list: its search index tells which entries cannot hold a word of a message.

import { entriesHoldingText, type Entry } from '../../journal';
import { contextEntryOf, readsLikeJournalText } from './context-entry';
import type { TermScreen } from './selection';
import type { ContextEntry } from './types';

interface ListContext {
  entries: readonly Entry[];
  /** The context entry of each entry, in store order. */
  made: ContextEntry[];
  newestFirst: ContextEntry[];
}

const listContexts = new WeakMap<readonly Entry[], ListContext>();

function stillCurrent(known: ListContext, entries: readonly Entry[]): boolean {
  if (known.entries.length !== entries.length) return false;
  for (let at = 0; at < entries.length; at += 1) {
    // The same entry object, and (in case it was changed in place) the same context entry.
    const entry = entries[at]!;
    if (known.entries[at] !== entry || contextEntryOf(entry) !== known.made[at]) return false;
  }
  return true;
}

/**
 * The context entries of a journal's entries, newest created first (entries without a valid
 * creation time last, ties in list order). Kept per list, so a chat sorts once, not per message.
 */
export function contextEntriesNewestFirst(entries: readonly Entry[]): readonly ContextEntry[] {
  const known = listContexts.get(entries);
  if (known && stillCurrent(known, entries)) return known.newestFirst;
  const made = entries.map(contextEntryOf);
  const keys = new Float64Array(made.length);
  made.forEach((entry, at) => {
    const time = Date.parse(entry.createdAt);
    keys[at] = Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
  });
  const order = made.map((_entry, at) => at);
  order.sort((a, b) => keys[b]! - keys[a]! || a - b);
  const newestFirst = order.map((at) => made[at]!);
  listContexts.set(entries, { entries: [...entries], made, newestFirst });
  return newestFirst;
}

/**
 * Screens the context entries of `entries` by the journal's search index: an entry whose search
 * text (title, plain body, tags and more, lower-cased) lacks a term cannot hold it in its title,
 * tags or body either. Entries with pictures read differently for the AI, so they are never
 * screened out.
 */
export function journalTermScreen(entries: readonly Entry[]): TermScreen {
  return (term) => {
    const holding = new Set<ContextEntry>();
    for (const at of entriesHoldingText(entries, term)) holding.add(contextEntryOf(entries[at]!));
    return (entry) => holding.has(entry) || !readsLikeJournalText(entry);
  };
}
