// Chromium traces for the browser benchmark: the renderer's main-thread work of each interaction,
// in thread time, so that other programs on a busy machine do not inflate the figures.
import type { Page } from 'playwright-core';

export interface TraceEvent {
  name: string;
  cat: string;
  ph: string;
  ts: number;
  dur?: number;
  tdur?: number;
  pid: number;
  tid: number;
  args?: Record<string, unknown>;
}

const categories = [
  'toplevel',
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'blink.user_timing',
  'v8',
];

/** Runs `work` while Chromium records a trace of the page. */
export async function traced<T>(
  page: Page,
  work: () => Promise<T>,
): Promise<{ result: T; events: TraceEvent[] }> {
  const cdp = await page.context().newCDPSession(page);
  const events: TraceEvent[] = [];
  cdp.on('Tracing.dataCollected', (payload) =>
    events.push(...(payload.value as unknown as TraceEvent[])),
  );
  const complete = new Promise<void>((resolve) =>
    cdp.once('Tracing.tracingComplete', () => resolve()),
  );
  await cdp.send('Tracing.start', {
    traceConfig: { includedCategories: categories },
    transferMode: 'ReportEvents',
  });
  const result = await work();
  await cdp.send('Tracing.end');
  await complete;
  await cdp.detach();
  return { result, events };
}

/** One thread's top-level tasks, outermost only, in time order. */
export function topLevelTasks(events: TraceEvent[], pid: number, tid: number): TraceEvent[] {
  const tasks = events
    .filter(
      (event) =>
        event.pid === pid &&
        event.tid === tid &&
        event.ph === 'X' &&
        event.cat.split(',').includes('toplevel') &&
        event.dur !== undefined,
    )
    .sort((a, b) => a.ts - b.ts);
  const outer: TraceEvent[] = [];
  let end = -Infinity;
  for (const task of tasks) {
    if (task.ts >= end) {
      outer.push(task);
      end = task.ts + task.dur!;
    }
  }
  return outer;
}

function marksNamed(events: TraceEvent[], mark: string): TraceEvent[] {
  return events
    .filter((event) => event.name === mark && event.cat.includes('blink.user_timing'))
    .sort((a, b) => a.ts - b.ts);
}

/**
 * Main-thread time (thread time where the trace has it, in ms) from each `mark` to the first
 * `idle` mark after it: all the work one interaction caused, paint included, and nothing of the
 * driver's next step.
 */
export function workPerMark(events: TraceEvent[], mark: string, idle: string): number[] {
  const marks = marksNamed(events, mark);
  const idles = marksNamed(events, idle);
  if (marks.length === 0) return [];
  const { pid, tid } = marks[0]!;
  const tasks = topLevelTasks(events, pid, tid);
  return marks.map((markEvent) => {
    const from = markEvent.ts;
    const until = idles.find((event) => event.ts > from)?.ts ?? from + 200_000;
    let total = 0;
    for (const task of tasks) {
      const end = task.ts + task.dur!;
      // The task that dispatched the event holds the mark, and the idle mark's own task comes
      // from the driver: count the first whole and leave the last out.
      if (end <= from || task.ts + task.dur! > until) continue;
      total += task.tdur ?? task.dur!;
    }
    return total / 1000;
  });
}

/** Where the main thread's time went: self time by event name, largest first (ms). */
export function selfTimeByName(events: TraceEvent[], pid: number, tid: number, top = 12) {
  const slices = events
    .filter((event) => event.pid === pid && event.tid === tid && event.ph === 'X' && event.dur)
    .sort((a, b) => a.ts - b.ts || b.dur! - a.dur!);
  const totals = new Map<string, number>();
  const stack: { event: TraceEvent; child: number }[] = [];
  const close = (until: number) => {
    while (stack.length > 0) {
      const last = stack[stack.length - 1]!;
      if (last.event.ts + last.event.dur! > until) break;
      stack.pop();
      const self = last.event.dur! - last.child;
      totals.set(last.event.name, (totals.get(last.event.name) ?? 0) + self);
    }
  };
  for (const event of slices) {
    close(event.ts);
    const parent = stack[stack.length - 1];
    if (parent) parent.child += event.dur!;
    stack.push({ event, child: 0 });
  }
  close(Infinity);
  return [...totals.entries()]
    .sort((a, b) => b[1] - a[1])
    .slice(0, top)
    .map(([name, micro]) => `${name} ${(micro / 1000).toFixed(0)}`);
}

/** The page's renderer main thread, found from a mark it wrote. */
export function mainThreadOf(events: TraceEvent[], mark: string) {
  const found = events.find((event) => event.name === mark);
  return found ? { pid: found.pid, tid: found.tid } : undefined;
}

/** The windows from each `mark` to the next `idle` mark, as trace timestamps. */
export function stepWindows(events: TraceEvent[], mark: string, idle: string): number[][] {
  const idles = marksNamed(events, idle);
  return marksNamed(events, mark).map((event) => [
    event.ts,
    idles.find((later) => later.ts > event.ts)?.ts ?? event.ts + 200_000,
  ]);
}

/** Self time by event name inside the windows from each `mark` to the next `idle` mark. */
export function selfTimeInSteps(events: TraceEvent[], mark: string, idle: string, top = 10) {
  const marks = marksNamed(events, mark);
  if (marks.length === 0) return [];
  const windows = stepWindows(events, mark, idle);
  const inside = events.filter((event) =>
    windows.some(([from, until]) => event.ts >= from! && event.ts < until!),
  );
  return selfTimeByName(inside, marks[0]!.pid, marks[0]!.tid, top);
}

/** Event dispatches on one thread by event type: how many, and their total and largest time. */
export function dispatchesByType(events: TraceEvent[], pid: number, tid: number) {
  const byType = new Map<string, { count: number; total: number; max: number }>();
  for (const event of events) {
    if (event.pid !== pid || event.tid !== tid || event.name !== 'EventDispatch' || !event.dur) {
      continue;
    }
    const type = String((event.args?.data as { type?: string } | undefined)?.type ?? '?');
    const time = (event.tdur ?? event.dur) / 1000;
    const found = byType.get(type) ?? { count: 0, total: 0, max: 0 };
    found.count += 1;
    found.total += time;
    found.max = Math.max(found.max, time);
    byType.set(type, found);
  }
  return [...byType.entries()]
    .sort((a, b) => b[1].total - a[1].total)
    .map(
      ([type, { count, total, max }]) =>
        `${type} x${count}: ${total.toFixed(0)} ms, largest ${max.toFixed(1)} ms`,
    );
}
