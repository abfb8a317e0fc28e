// Timing of AI context assembly over thirty years of daily entries: a chat draft with its
// approved request text for every scope, the chat scope preview, and the journal-for-AI file.
// Shared by the Node and the Chromium runners.

import { queryEntries, type Entry, type Journal } from '../../../journal';
import { generateJournal } from '../../../journal/bench/generate-journal';
import { percentile, referenceLoop, type MeasureOptions } from '../../../journal/bench/measure';
import { approvedRequestText } from '../approved-text';
import { buildChatDraft } from '../chat-draft';
import { journalForAiFile } from '../journal-file';
import { contextPreview } from '../preview';
import type { ChatScope, DateRange } from '../types';

export interface BenchFigure {
  name: string;
  samples: number;
  /** Milliseconds per call. */
  wallMedian: number;
  wallP90: number;
  /** Processor time per call, where the platform can tell it (Node). */
  cpuMedian?: number;
}

export interface BenchReport {
  /** A fixed loop of 10 million integer additions, to compare machines and their load. */
  referenceLoopMs: number;
  entries: number;
  /** The journal browser's first search, which renders every body to plain text once. */
  firstSearchMs: number;
  /** The first chat draft after that: context entries made and remembered. */
  firstDraftMs: number;
  /** The same, in a page where the journal had not yet rendered any body. */
  firstDraftColdMs?: number;
  figures: BenchFigure[];
}

// Just after the newest generated entry, so every scope finds entries.
const now = new Date(2027, 0, 1, 9, 0);
const message =
  'I keep thinking about the quiet harbour mornings, the lantern by the willow, and feeling tired at work';
const dateRange: DateRange = { from: '2016-01-01', to: '2016-12-31' };

function journalsOf(ids: readonly string[]): Journal[] {
  return ids.map((id, index) => ({
    id,
    name: id,
    color: 'oklch(0.75 0.02 250)',
    ...(index === 0 ? { isDefault: true } : {}),
    autoRule: { kind: 'manual' },
    createdAt: '1990-01-01T00:00:00.000Z',
  }));
}

function chatDraftText(entries: readonly Entry[], scope: ChatScope, text = message): string {
  const draft = buildChatDraft({
    message: text,
    entries,
    providerKind: 'cloud',
    providerLabel: 'OpenAI',
    scope,
    dateRange,
    promptInstruction: 'Reply like a thoughtful journaling companion.',
    recentConversation: [{ role: 'user', text }],
    now,
  });
  return approvedRequestText(draft);
}

export interface BenchCase {
  name: string;
  run: () => unknown;
}

// Messages that are new each time, so nothing worked out for an earlier message helps: half
// the words from the journal itself, half everyday words it may or may not hold.
const everydayWords = [
  'sleep',
  'mother',
  'garden',
  'tired',
  'work',
  'walk',
  'rain',
  'friend',
  'worried',
  'coffee',
  'morning',
  'evening',
  'music',
  'letter',
  'quiet',
  'harbour',
  'lantern',
  'willow',
  'sea',
  'fern',
];

function freshMessages(entries: readonly Entry[]): () => string {
  let seed = 11;
  const next = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return seed / 4294967296;
  };
  const journalWord = () => {
    const words = entries[Math.floor(next() * entries.length)]!.title.split(' ');
    return words[Math.floor(next() * words.length)] || 'quiet';
  };
  return () =>
    Array.from({ length: 8 }, (_unused, index) =>
      index % 2 === 0 ? journalWord() : everydayWords[Math.floor(next() * everydayWords.length)],
    ).join(' ');
}

function cases(entries: Entry[], journals: Journal[]): BenchCase[] {
  const scopes: ChatScope[] = [
    'relevant',
    'last7Days',
    'last30Days',
    'dateRange',
    'noJournalContext',
  ];
  const fresh = freshMessages(entries);
  return [
    {
      name: 'chat draft + approved text: relevant, new message',
      run: () => chatDraftText(entries, 'relevant', fresh()),
    },
    ...scopes.map((scope) => ({
      name: `chat draft + approved text: ${scope}`,
      run: () => chatDraftText(entries, scope),
    })),
    {
      name: 'chat draft + approved text: relevant, "yesterday"',
      run: () => chatDraftText(entries, 'relevant', 'What happened yesterday by the harbour?'),
    },
    {
      name: 'chat draft + approved text: relevant, one common word',
      run: () => chatDraftText(entries, 'relevant', 'lan'),
    },
    ...scopes.map((scope) => ({
      name: `context preview: ${scope}`,
      run: () => contextPreview({ entries, journals, scope, dateRange, now }),
    })),
    ...(['all', 'recent30', 'dateRange'] as const).map((scope) => ({
      name: `journal-for-AI file: ${scope}`,
      run: () =>
        journalForAiFile(
          { scope, dateFrom: '2016-01-01', dateTo: '2016-12-31' },
          { lists: { journals, entries }, now },
        ),
    })),
  ];
}

function timed(run: () => unknown): number {
  const started = performance.now();
  run();
  return performance.now() - started;
}

export interface PreparedBench {
  report: Omit<BenchReport, 'figures'>;
  cases: BenchCase[];
}

/** Generates the journals, times the first search and first drafts, and lists the cases. */
export function prepareBench(): PreparedBench {
  referenceLoop();
  const referenceLoopMs = Math.min(referenceLoop(), referenceLoop(), referenceLoop());

  // A page that has not shown the journal yet: the first draft renders every body itself.
  const cold = generateJournal();
  const firstDraftColdMs = timed(() => chatDraftText(cold.entries, 'relevant'));

  // The usual page: the journal browser has searched, so every body's plain text is known.
  const { entries, journalIds } = generateJournal();
  const journals = journalsOf(journalIds);
  const firstSearchMs = timed(() => queryEntries(entries, { text: 'quiet' }));
  const firstDraftMs = timed(() => chatDraftText(entries, 'relevant'));
  return {
    report: {
      referenceLoopMs,
      entries: entries.length,
      firstSearchMs,
      firstDraftMs,
      firstDraftColdMs,
    },
    cases: cases(entries, journals),
  };
}

export function runContextBench(options: MeasureOptions = {}): BenchReport {
  const { cpuNow, samples = 41, warmup = 5 } = options;
  const { report, cases: benchCases } = prepareBench();
  const figures = benchCases.map(({ name, run }) => {
    for (let index = 0; index < warmup; index += 1) run();
    const wall: number[] = [];
    const cpu: number[] = [];
    for (let index = 0; index < samples; index += 1) {
      const cpuStart = cpuNow?.();
      const wallStart = performance.now();
      run();
      wall.push(performance.now() - wallStart);
      if (cpuNow && cpuStart !== undefined) cpu.push(cpuNow() - cpuStart);
    }
    wall.sort((a, b) => a - b);
    cpu.sort((a, b) => a - b);
    return {
      name,
      samples,
      wallMedian: percentile(wall, 0.5),
      wallP90: percentile(wall, 0.9),
      ...(cpu.length ? { cpuMedian: percentile(cpu, 0.5) } : {}),
    };
  });
  return { ...report, figures };
}

/** Runs one case `samples` times and gives the milliseconds of each run, sorted. */
export function runCase(benchCase: BenchCase, samples: number, warmup: number): number[] {
  for (let index = 0; index < warmup; index += 1) benchCase.run();
  const wall: number[] = [];
  for (let index = 0; index < samples; index += 1) wall.push(timed(benchCase.run));
  return wall.sort((a, b) => a - b);
}

export { percentile };

export function formatReport(title: string, report: BenchReport): string {
  const lines = [
    `${title}: ${report.entries} entries`,
    `reference loop (1e7 additions): ${report.referenceLoopMs.toFixed(1)} ms`,
    `journal's first search (renders every body): ${report.firstSearchMs.toFixed(0)} ms; first chat draft after it: ${report.firstDraftMs.toFixed(0)} ms; first chat draft with nothing rendered yet: ${report.firstDraftColdMs?.toFixed(0) ?? '-'} ms`,
    `(cpu: processor time per run, median, in Node; in Chromium the mean time of the page's main-thread tasks per run, which counts waiting for a busy processor too)`,
    `${'case'.padEnd(56)} ${'median'.padStart(9)} ${'p90'.padStart(9)} ${'cpu'.padStart(9)}`,
  ];
  for (const figure of report.figures) {
    const cpu = figure.cpuMedian === undefined ? '-' : `${figure.cpuMedian.toFixed(2)} ms`;
    lines.push(
      `${figure.name.padEnd(56)} ${`${figure.wallMedian.toFixed(2)} ms`.padStart(9)} ${`${figure.wallP90.toFixed(2)} ms`.padStart(9)} ${cpu.padStart(9)}`,
    );
  }
  return lines.join('\n');
}
