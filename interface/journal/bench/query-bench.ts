// Timing of the journal browser's work per keystroke over thirty years of daily entries: the
// query with a search text (with and without filters) and the month groups of its result.
// Shared by the Node and the Chromium runners.

import { groupByMonth } from '../month-groups';
import { queryEntries } from '../query';
import type { Entry } from '../records';
import { generateJournal } from './generate-journal';
import { percentile, referenceLoop, type MeasureOptions } from './measure';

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
  words: number;
  /** The first search, which converts every body once (wall clock, and processor time where known). */
  firstSearchMs: number;
  firstSearchCpuMs?: number;
  figures: BenchFigure[];
}

interface BenchCase {
  name: string;
  run: () => unknown;
}

// Typing "quiet harbour" one key at a time, then starting over.
const typed = 'quiet harbour';
let keystroke = 0;
function nextText(): string {
  keystroke = (keystroke % typed.length) + 1;
  return typed.slice(0, keystroke);
}

// The same query over the same list again, or one that finds what an earlier one found, hands
// back the result remembered for it. A limit that changes on every call, and is far above the
// number of entries, makes every call here build its result as a new query does (the search
// texts' matches are still remembered, as they are while typing).
let call = 0;
function freshLimit(): number {
  call = (call + 1) % 1000;
  return 100_000 + call;
}

function cases(entries: Entry[]): BenchCase[] {
  const newestFirst = queryEntries(entries).entries;
  return [
    {
      name: 'query: search text as typed',
      run: () => queryEntries(entries, { text: nextText(), limit: freshLimit() }),
    },
    {
      name: 'query: search text + journal, mood, dates, privacy, AI, lock',
      run: () =>
        queryEntries(entries, {
          text: nextText(),
          journalId: 'j-letters',
          moodIds: ['calm'],
          dateFrom: '2005-01-01',
          dateTo: '2024-12-31',
          visibility: 'notPrivate',
          aiAccess: 'included',
          locked: 'unlocked',
          limit: freshLimit(),
        }),
    },
    {
      name: 'query: search text + date range only',
      run: () =>
        queryEntries(entries, {
          text: nextText(),
          dateFrom: '1990-01-01',
          dateTo: '2030-12-31',
          limit: freshLimit(),
        }),
    },
    {
      name: 'query: search text that matches nothing',
      run: () => queryEntries(entries, { text: 'no such words anywhere', limit: freshLimit() }),
    },
    {
      name: 'query: two-letter search text',
      run: () => queryEntries(entries, { text: 'ra', limit: freshLimit() }),
    },
    { name: 'query: no search text', run: () => queryEntries(entries, { limit: freshLimit() }) },
    {
      name: 'query: search text, sorted by title',
      run: () => queryEntries(entries, { text: nextText(), sort: 'title', limit: freshLimit() }),
    },
    { name: 'groupByMonth: newest first', run: () => groupByMonth(newestFirst) },
    { name: 'groupByMonth: store order', run: () => groupByMonth(entries) },
  ];
}

export function runQueryBench(options: MeasureOptions = {}): BenchReport {
  const { cpuNow, samples = 41, warmup = 5 } = options;
  referenceLoop();
  const referenceLoopMs = Math.min(referenceLoop(), referenceLoop(), referenceLoop());
  const { entries } = generateJournal();
  const started = performance.now();
  const cpuStarted = cpuNow?.();
  queryEntries(entries, { text: 'quiet' });
  const firstSearchMs = performance.now() - started;
  const firstSearchCpuMs = cpuStarted === undefined ? undefined : cpuNow!() - cpuStarted;
  const figures = cases(entries).map(({ name, run }) => {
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
  return {
    referenceLoopMs,
    entries: entries.length,
    words: entries.length * 250,
    firstSearchMs,
    firstSearchCpuMs,
    figures,
  };
}

export function formatReport(title: string, report: BenchReport): string {
  const lines = [
    `${title}: ${report.entries} entries, about ${report.words} words; first search ${report.firstSearchMs.toFixed(0)} ms${report.firstSearchCpuMs === undefined ? '' : ` (${report.firstSearchCpuMs.toFixed(0)} ms of processor time)`}`,
    `reference loop (1e7 additions): ${report.referenceLoopMs.toFixed(1)} ms`,
    `${'case'.padEnd(62)} ${'median'.padStart(9)} ${'p90'.padStart(9)} ${'cpu med'.padStart(9)}`,
  ];
  for (const figure of report.figures) {
    const cpu = figure.cpuMedian === undefined ? '-' : `${figure.cpuMedian.toFixed(2)} ms`;
    lines.push(
      `${figure.name.padEnd(62)} ${`${figure.wallMedian.toFixed(2)} ms`.padStart(9)} ${`${figure.wallP90.toFixed(2)} ms`.padStart(9)} ${cpu.padStart(9)}`,
    );
  }
  return lines.join('\n');
}
