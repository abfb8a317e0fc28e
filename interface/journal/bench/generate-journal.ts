// A generated journal for timing: one entry a day for thirty years, about 250 words each, in
// editor HTML. The same seed always gives the same journal.

import type { Entry, Journal } from '../records';
import { moods, topics } from '../vocabulary';

function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    // mulberry32
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const syllables = [
  'qui',
  'et',
  'har',
  'bour',
  'mor',
  'ning',
  'lan',
  'tern',
  'wil',
  'low',
  'sea',
  'fern',
  'ra',
  'vel',
  'dus',
  'ka',
  'mi',
  'ro',
  'tal',
  'len',
  'su',
  'bri',
  'og',
  'ne',
];

function makeWords(next: () => number, count: number): string[] {
  const words: string[] = [];
  for (let index = 0; index < count; index += 1) {
    const length = 1 + Math.floor(next() * 3);
    let word = '';
    for (let part = 0; part < length; part += 1) {
      word += syllables[Math.floor(next() * syllables.length)];
    }
    words.push(word);
  }
  return words;
}

/** The journals the generated entries are filed in (`everyday` is the default one). */
export function benchJournals(): Journal[] {
  const createdAt = '1990-01-01T00:00:00.000Z';
  return [
    {
      id: 'everyday',
      name: 'Everyday',
      color: 'oklch(0.75 0.02 250)',
      isDefault: true,
      autoRule: { kind: 'manual' },
      createdAt,
    },
    {
      id: 'j-work',
      name: 'Work',
      color: 'oklch(0.78 0.06 220)',
      autoRule: { kind: 'topic', topicId: 'work' },
      createdAt,
    },
    {
      id: 'j-letters',
      name: 'Letters',
      color: 'oklch(0.78 0.07 285)',
      autoRule: { kind: 'manual' },
      createdAt,
    },
    {
      id: 'j-travel',
      name: 'Travel',
      color: 'oklch(0.78 0.07 155)',
      autoRule: { kind: 'manual' },
      createdAt,
    },
    {
      id: 'year-2026',
      name: '2026',
      color: 'oklch(0.78 0.06 55)',
      autoRule: { kind: 'year', year: 2026 },
      createdAt,
    },
  ];
}

export interface GeneratedJournal {
  entries: Entry[];
  journalIds: string[];
}

export function generateJournal(days = 10_950, wordsPerEntry = 250, seed = 7): GeneratedJournal {
  const next = random(seed);
  const vocabulary = makeWords(next, 3000);
  const journalIds = ['everyday', 'j-work', 'j-letters', 'j-travel', 'year-2026'];
  const pick = <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)]!;
  const start = new Date(2026, 11, 31, 21, 0).getTime();
  const entries: Entry[] = [];
  for (let day = 0; day < days; day += 1) {
    const date = new Date(start - day * 86_400_000 - Math.floor(next() * 36_000_000)).toISOString();
    const paragraphs: string[] = [];
    let written = 0;
    while (written < wordsPerEntry) {
      const length = Math.min(wordsPerEntry - written, 30 + Math.floor(next() * 40));
      const words = Array.from({ length }, () => pick(vocabulary));
      if (next() < 0.3) words[Math.floor(next() * length)] = `<strong>${pick(vocabulary)}</strong>`;
      if (next() < 0.1) words[Math.floor(next() * length)] = 'don&rsquo;t';
      paragraphs.push(`<p>${words.join(' ')}.</p>`);
      written += length;
    }
    if (next() < 0.05) paragraphs.push('<ul><li>first thing</li><li>second thing</li></ul>');
    entries.push({
      id: `e-bench-${day}`,
      date,
      title: next() < 0.1 ? '' : makeWords(next, 3).join(' '),
      body: paragraphs.join(''),
      moodIds: next() < 0.5 ? [pick(moods).id, pick(moods).id] : [pick(moods).id],
      topicIds: next() < 0.6 ? [pick(topics).id] : [],
      journalId: pick(journalIds),
      createdAt: date,
      updatedAt: date,
      private: next() < 0.1,
      locked: next() < 0.05,
      excludedFromAi: next() < 0.08,
    });
  }
  return { entries, journalIds };
}
