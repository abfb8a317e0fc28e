// What each chat scope lets a chat request see.

import type { ChatScope, SelectionPolicy } from './types';

export interface ChatScopeRule {
  /** The scope's name in the prompt text. */
  promptLabel: string;
  /** Fixed time window in days; `relevant` infers one from the message instead. */
  timeWindowDays?: number;
  policy: Pick<
    SelectionPolicy,
    'maxEntries' | 'maxCharactersPerEntry' | 'maxTotalCharacters' | 'strategy'
  >;
}

// The windows of 8 and 35 days are wider than the week and month they stand for.
export const chatScopeRules: Readonly<Record<ChatScope, ChatScopeRule>> = {
  relevant: {
    promptLabel: 'Relevant entries',
    policy: {
      maxEntries: 10,
      maxCharactersPerEntry: 900,
      maxTotalCharacters: 7000,
      strategy: 'relevant',
    },
  },
  last7Days: {
    promptLabel: 'Past week',
    timeWindowDays: 8,
    policy: {
      maxEntries: 8,
      maxCharactersPerEntry: 900,
      maxTotalCharacters: 5600,
      strategy: 'newest',
    },
  },
  last30Days: {
    promptLabel: 'Past month',
    timeWindowDays: 35,
    policy: {
      maxEntries: 10,
      maxCharactersPerEntry: 900,
      maxTotalCharacters: 7000,
      strategy: 'relevant',
    },
  },
  dateRange: {
    promptLabel: 'Selected dates',
    policy: {
      maxEntries: 10,
      maxCharactersPerEntry: 900,
      maxTotalCharacters: 7000,
      strategy: 'relevant',
    },
  },
  noJournalContext: {
    promptLabel: 'No journal context',
    policy: { maxEntries: 0, maxCharactersPerEntry: 0, maxTotalCharacters: 0, strategy: 'newest' },
  },
};

// Tested in this order; the first that stands in the message as a whole word or phrase wins.
const timeWords: readonly { words: readonly string[]; days: number }[] = [
  { words: ['today', 'this morning', 'tonight'], days: 1 },
  { words: ['yesterday'], days: 2 },
  { words: ['past week', 'last week', 'this week', 'week'], days: 8 },
  { words: ['past month', 'last month', 'this month', 'month'], days: 35 },
];

const timePatterns = timeWords.map(({ words, days }) => ({
  pattern: new RegExp(
    `(?<![\\p{L}\\p{N}_])(?:${words.map((word) => word.replace(' ', '\\s+')).join('|')})(?![\\p{L}\\p{N}_])`,
    'u',
  ),
  days,
}));

/** The time window a message asks for with its own words ("yesterday": 2 days), if any. */
export function inferTimeWindow(message: string): number | undefined {
  const lower = message.toLocaleLowerCase();
  return timePatterns.find(({ pattern }) => pattern.test(lower))?.days;
}
