// Times key presses on the new-entry screen against the real host holding a thirty-year journal
// (10,950 entries): main-thread time per key press from a Chromium performance trace, and the
// number of draft writes in flight during a fast burst. Not part of the test run.
//   ENTRIES (10950) stored entries, KEYS (200) key presses, one every PAUSE_MS (60) ms; BREAKDOWN=1 prints where the main
//   thread's time went by trace slice, PROFILE=1 the hottest functions of a CPU profile first;
//   DRAFT_PARAGRAPHS (0) restores a draft of that many paragraphs first, so the typing lands in a
//   long entry. NUDGES=auto turns Tamsel's nudges on in automatic mode (a local profile, the
//   current draft as context), so every key press also restarts the nudge pause.
import type { CDPSession, Page } from 'playwright-core';
import { goInApp, ipc, openApp, openWorld } from '../../../e2e/harness';
import { generateJournal } from '../../bench/generate-journal';

const keys = Number(process.env.KEYS ?? 200);
const pauseMs = Number(process.env.PAUSE_MS ?? 60);
const days = Number(process.env.ENTRIES ?? 10_950);
const draftParagraphs = Number(process.env.DRAFT_PARAGRAPHS ?? 0);
const nudges = process.env.NUDGES === 'auto';

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  /** Thread (CPU) time of the slice: what the main thread really spent, whatever the machine's load. */
  tdur?: number;
  pid: number;
  tid: number;
  args?: { name?: string; data?: { type?: string } };
}

async function readTrace(cdp: CDPSession): Promise<TraceEvent[]> {
  const done = new Promise<string>((resolve) =>
    cdp.once('Tracing.tracingComplete', (event) => resolve(event.stream!)),
  );
  await cdp.send('Tracing.end');
  const stream = await done;
  let text = '';
  for (;;) {
    const chunk = await cdp.send('IO.read', { handle: stream });
    text += chunk.base64Encoded ? Buffer.from(chunk.data, 'base64').toString() : chunk.data;
    if (chunk.eof) break;
  }
  await cdp.send('IO.close', { handle: stream });
  const parsed = JSON.parse(text) as { traceEvents?: TraceEvent[] } | TraceEvent[];
  return Array.isArray(parsed) ? parsed : (parsed.traceEvents ?? []);
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
};
const percentile = (values: number[], p: number) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))]!;

/**
 * Main-thread time between one key press and the next, for every key press: wall time of the
 * tasks, and their thread time (which leaves out time the thread was waiting for a core).
 */
function perKeyTimes(events: TraceEvent[]): { wall: number[]; thread: number[] } {
  const main = events.find(
    (event) =>
      event.name === 'thread_name' &&
      event.args?.name === 'CrRendererMain' &&
      events.some(
        (other) =>
          other.pid === event.pid &&
          other.name === 'EventDispatch' &&
          other.args?.data?.type === 'keydown',
      ),
  );
  if (!main) throw new Error('No renderer main thread with key events in the trace.');
  const onMain = events.filter((event) => event.pid === main.pid && event.tid === main.tid);
  const presses = onMain
    .filter((event) => event.name === 'EventDispatch' && event.args?.data?.type === 'keydown')
    .map((event) => event.ts)
    .sort((a, b) => a - b);
  // Top-level tasks only: nested slices are already inside their task's duration.
  const tasks = onMain
    .filter(
      (event) =>
        event.ph === 'X' &&
        (event.name === 'RunTask' || event.name === 'ThreadControllerImpl::RunTask'),
    )
    .sort((a, b) => a.ts - b.ts);
  const wall: number[] = [];
  const thread: number[] = [];
  for (let index = 0; index < presses.length; index += 1) {
    // The task that dispatches the key starts a little before its keydown slice.
    const from = presses[index]! - 2_000;
    const to = index + 1 < presses.length ? presses[index + 1]! - 2_000 : Infinity;
    let busy = 0;
    let cpu = 0;
    for (const task of tasks) {
      if (task.ts < from || task.ts >= to) continue;
      busy += task.dur ?? 0;
      cpu += task.tdur ?? task.dur ?? 0;
    }
    wall.push(busy / 1000);
    thread.push(cpu / 1000);
  }
  return { wall, thread };
}

/** Where the main thread's time went, by slice name (nested slices overlap their parents). */
function printBreakdown(events: TraceEvent[], presses: number) {
  const main = events.find(
    (event) =>
      event.name === 'thread_name' &&
      event.args?.name === 'CrRendererMain' &&
      events.some((o) => o.pid === event.pid && o.name === 'EventDispatch'),
  );
  const totals = new Map<string, number>();
  for (const event of events) {
    if (!main || event.pid !== main.pid || event.tid !== main.tid || event.ph !== 'X') continue;
    const name =
      event.name === 'EventDispatch' ? `EventDispatch:${event.args?.data?.type}` : event.name;
    totals.set(name, (totals.get(name) ?? 0) + (event.tdur ?? event.dur ?? 0));
  }
  const rows = [...totals].sort((a, b) => b[1] - a[1]).slice(0, 25);
  for (const [name, total] of rows)
    console.log(`  ${(total / 1000 / presses).toFixed(2).padStart(7)} ms/key  ${name}`);
}

async function countDraftWrites(page: Page, text: string) {
  let inFlight = 0;
  let most = 0;
  let sent = 0;
  const isDraftWrite = (request: { url(): string; postData(): string | null }) =>
    request.url().endsWith('/ipc/quenby_write_storage_value') &&
    (request.postData() ?? '').includes('"key":"norv.entryDrafts.v1"');
  page.on('request', (request) => {
    if (!isDraftWrite(request)) return;
    sent += 1;
    inFlight += 1;
    most = Math.max(most, inFlight);
  });
  const settled = (request: { url(): string; postData(): string | null }) => {
    if (isDraftWrite(request)) inFlight -= 1;
  };
  page.on('requestfinished', settled);
  page.on('requestfailed', settled);
  await page.keyboard.type(text);
  while (inFlight > 0) await page.waitForTimeout(20);
  return { sent, most };
}

const world = await openWorld();
try {
  const { entries } = generateJournal(days);
  const answer = await ipc(world.host, 'quenby_write_storage_value', {
    key: 'norv.entries.v1',
    value: JSON.stringify(entries),
  });
  if (answer.status !== 200) throw new Error(`Could not store the journal: ${answer.status}`);
  await ipc(world.host, 'quenby_write_storage_value', {
    key: 'norv.aiPrefs',
    value: JSON.stringify({
      setupCompleted: true,
      ...(nudges
        ? {
            localProviders: [
              { id: 'bench-local', kind: 'ollama', model: 'llama3.2:3b', label: 'Ollama' },
            ],
            helpers: {
              nudges: { enabled: true, provider: 'local', scope: 'excerpts', trigger: 'auto' },
            },
          }
        : {}),
    }),
  });
  if (draftParagraphs > 0) {
    const now = new Date().toISOString();
    const paragraph =
      '<p>The tide came in slowly over the flats, and the <em>gulls</em> kept their distance.</p>';
    const draft = {
      id: 'draft-bench',
      title: 'A long entry',
      body: paragraph.repeat(draftParagraphs),
      date: now,
      moodIds: [],
      topicIds: [],
      createdAt: now,
      updatedAt: now,
    };
    await ipc(world.host, 'quenby_write_storage_value', {
      key: 'norv.entryDrafts.v1',
      value: JSON.stringify([draft]),
    });
  }
  const { page } = world;
  await openApp(page, world.host);
  await goInApp(page, '/new');
  const text = page.locator('.quenby-editor__text');
  await text.waitFor();
  await text.click();
  // Warm up: the first presses compile the code paths.
  await page.keyboard.type('warm up ', { delay: pauseMs });
  await page.waitForTimeout(500);

  const cdp = await page.context().newCDPSession(page);
  if (process.env.PROFILE) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
    for (const character of 'profiling the quiet harbour '.repeat(3)) {
      await page.keyboard.press(character === ' ' ? 'Space' : character);
      await page.waitForTimeout(pauseMs);
    }
    const { profile } = await cdp.send('Profiler.stop');
    const self = new Map<string, number>();
    const byId = new Map(profile.nodes.map((node) => [node.id, node]));
    const counts = new Map<number, number>();
    for (const sample of profile.samples ?? []) counts.set(sample, (counts.get(sample) ?? 0) + 1);
    for (const [id, count] of counts) {
      const frame = byId.get(id)!.callFrame;
      const name = `${frame.functionName || '(anon)'} ${frame.url.split('/').pop()}:${frame.lineNumber}`;
      self.set(name, (self.get(name) ?? 0) + count);
    }
    for (const [name, count] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30)) {
      console.log(`  ${String(count).padStart(6)}  ${name}`);
    }
  }
  const trace = await traceTyping(page, cdp);
  const { wall, thread } = perKeyTimes(trace);
  if (process.env.BREAKDOWN) printBreakdown(trace, wall.length);

  const burst = await countDraftWrites(
    page,
    ' and a fast burst of typing '.repeat(8).slice(0, 200),
  );

  // The same key presses into a bare editable block on a blank page, in the same browser: the
  // floor this machine sets, whatever the app does.
  const bare = await page.context().newPage();
  await bare.setContent(
    '<div contenteditable style="font:18px serif;width:40rem;margin:6rem auto;min-height:20rem">' +
      '<p>warm up</p></div>',
  );
  await bare.locator('[contenteditable]').click();
  await bare.keyboard.type(' warm up', { delay: pauseMs });
  const floor = perKeyTimes(await traceTyping(bare, await bare.context().newCDPSession(bare)));
  await bare.close();

  console.log(
    `Entries stored: ${entries.length}; draft paragraphs restored: ${draftParagraphs}; ` +
      `nudges: ${nudges ? 'on, automatic' : 'off'}`,
  );
  console.log(`Key presses traced: ${wall.length} (one every ${pauseMs} ms)`);
  for (const [label, times] of [
    ['thread time', thread],
    ['wall time', wall],
    ['thread time, bare editable block', floor.thread],
  ] as const) {
    console.log(
      `Main-thread ${label} per key press: median ${median(times).toFixed(2)} ms, ` +
        `p90 ${percentile(times, 0.9).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms`,
    );
  }
  console.log(
    `Burst of 200 characters: ${burst.sent} draft writes sent, at most ${burst.most} in flight`,
  );
} finally {
  await world.close();
}

/** Presses `keys` keys one by one under a performance trace and returns the trace. */
async function traceTyping(page: Page, cdp: CDPSession): Promise<TraceEvent[]> {
  await cdp.send('Tracing.start', {
    transferMode: 'ReturnAsStream',
    traceConfig: {
      recordMode: 'recordAsMuchAsPossible',
      includedCategories: process.env.BREAKDOWN
        ? [
            'devtools.timeline',
            'toplevel',
            '__metadata',
            'v8',
            'blink',
            'cc',
            'disabled-by-default-devtools.timeline',
          ]
        : ['devtools.timeline', 'toplevel', '__metadata'],
    },
  });
  const sentence = 'The harbour was quiet and the boats were in. ';
  const typed = sentence.repeat(Math.ceil(keys / sentence.length)).slice(0, keys);
  for (const character of typed) {
    await page.keyboard.press(character === ' ' ? 'Space' : character);
    await page.waitForTimeout(pauseMs);
  }
  return readTrace(cdp);
}
