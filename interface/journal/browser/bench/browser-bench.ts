// The journal browser with a 30-year journal, measured in Chromium against the real host.
//
// Each interaction is timed inside the page, from the first listener of the event (capturing on
// the window) to the end of the layout it caused: a listener that runs after the app's own has
// finished (React renders discrete events synchronously) forces style and layout and reads the
// clock. The Event Timing API's duration (input to next paint, in 8 ms steps) is reported beside
// it. Scrolling is judged by frame intervals and long tasks while the list is wheeled through.
import type { Page } from 'playwright-core';
import { ipc, openApp, openWorld } from '../../../e2e/harness';
import { benchJournals, generateJournal } from '../../bench/generate-journal';
import {
  dispatchesByType,
  mainThreadOf,
  selfTimeByName,
  selfTimeInSteps,
  stepWindows,
  traced,
  workPerMark,
} from './trace';

interface Timings {
  work: number[];
  paint: number[];
}

const journals = benchJournals();

/** Installs the in-page probes once. */
function installProbes(page: Page) {
  return page.evaluate(() => {
    const state = { start: 0, work: [] as number[], paint: [] as number[], armed: '' };
    (window as unknown as { __bench: typeof state }).__bench = state;
    // A keystroke counts from its keydown; other interactions from the armed event itself.
    const begin = (event: Event) => {
      const from = state.armed === 'input' ? 'keydown' : state.armed;
      if (event.type === from) {
        state.start = performance.now();
        performance.mark('bench:step');
      }
    };
    const end = (event: Event) => {
      if (event.type !== state.armed || state.start === 0) return;
      void document.body.getBoundingClientRect().height;
      state.work.push(performance.now() - state.start);
      state.start = 0;
    };
    for (const type of ['keydown', 'input', 'pointerup', 'click']) {
      window.addEventListener(type, begin, true);
      window.addEventListener(type, end, false);
    }
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (['keydown', 'pointerup', 'click'].includes(entry.name))
          state.paint.push(entry.duration);
      }
    }).observe({
      type: 'event',
      durationThreshold: 16,
      buffered: false,
    } as PerformanceObserverInit);
  });
}

/** Lets the interaction finish, then marks that the page is idle again. */
async function settle(page: Page, wait = 100) {
  await page.waitForTimeout(wait);
  await page.evaluate(() => performance.mark('bench:idle'));
}

async function take(page: Page): Promise<Timings> {
  return page.evaluate(() => {
    const state = (window as unknown as { __bench: { work: number[]; paint: number[] } }).__bench;
    const out = { work: [...state.work], paint: [...state.paint] };
    state.work.length = 0;
    state.paint.length = 0;
    return out;
  });
}

function arm(page: Page, type: string) {
  return page.evaluate((armed) => {
    (window as unknown as { __bench: { armed: string } }).__bench.armed = armed;
  }, type);
}

function summary(label: string, values: number[]): string {
  if (values.length === 0) return `${label}: none`;
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
  return `${label}: n=${values.length} median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, max ${sorted[sorted.length - 1]!.toFixed(1)} ms`;
}

interface ProfileNode {
  id: number;
  callFrame: { functionName: string; url: string; lineNumber: number };
  hitCount?: number;
}

interface CpuProfile {
  nodes: ProfileNode[];
  startTime: number;
  samples: number[];
  timeDeltas: number[];
}

/** With BENCH_PROFILE set: runs `run` under the sampling profiler and returns its profile. */
async function profiled<T>(
  page: Page,
  run: () => Promise<T>,
): Promise<{ result: T; profile?: CpuProfile }> {
  if (!process.env.BENCH_PROFILE) return { result: await run() };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  const result = await run();
  const { profile } = (await cdp.send('Profiler.stop')) as unknown as { profile: CpuProfile };
  await cdp.detach();
  return { result, profile };
}

/**
 * The functions that took most of the samples, counting only samples inside `windows` (trace
 * timestamps, which share the profile's clock) when given.
 */
function printProfile(profile: CpuProfile, windows?: number[][]) {
  const byNode = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map<string, number>();
  let time = profile.startTime;
  profile.samples.forEach((id, index) => {
    time += profile.timeDeltas[index] ?? 0;
    if (windows && !windows.some(([from, until]) => time >= from! && time < until!)) return;
    const frame = byNode.get(id)!.callFrame;
    if (frame.functionName === '(idle)' || frame.functionName === '(program)') return;
    const name = `${frame.functionName || '(anonymous)'}:${frame.url.split('/').pop()}:${frame.lineNumber}`;
    self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[index] ?? 0));
  });
  const top = [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 25);
  for (const [name, micro] of top)
    console.log(`      ${(micro / 1000).toFixed(1).padStart(7)} ms  ${name}`);
}

async function measure(page: Page, title: string, run: () => Promise<Timings>) {
  const {
    result: { result, profile },
    events,
  } = await traced(page, () => profiled(page, run));
  console.log(`  ${title}`);
  console.log(
    `    ${summary('main-thread time per interaction (thread time, paint included)', workPerMark(events, 'bench:step', 'bench:idle'))}`,
  );
  const main = mainThreadOf(events, 'bench:step');
  if (main) {
    const kinds = selfTimeInSteps(events, 'bench:step', 'bench:idle', 8);
    console.log(`    main thread, self time by kind, all steps together (ms): ${kinds.join(', ')}`);
  }
  report(result);
  if (profile) {
    console.log('    sampled functions inside the steps (self time):');
    printProfile(profile, stepWindows(events, 'bench:step', 'bench:idle'));
  }
}

function report(timings: Timings) {
  console.log(`    ${summary('event to end of layout (wall clock)', timings.work)}`);
  console.log(
    `      event-to-paint over 16 ms: ${timings.paint.length ? timings.paint.map((d) => d.toFixed(0)).join(', ') : 'none'}`,
  );
}

async function typeSearch(page: Page, text: string) {
  const box = page.getByRole('searchbox', { name: 'Search entries' });
  await box.click();
  await arm(page, 'input');
  for (const character of text) {
    await page.keyboard.type(character);
    await settle(page);
  }
  const typed = await take(page);
  for (let index = 0; index < text.length; index += 1) {
    await page.keyboard.press('Backspace');
    await settle(page);
  }
  const erased = await take(page);
  return { work: [...typed.work, ...erased.work], paint: [...typed.paint, ...erased.paint] };
}

// One key typed as soon as the browser shows, while the search texts may still be in the
// making: the key press itself, and how long until its result is on screen.
async function firstKeystroke(page: Page, total: number): Promise<Timings> {
  const box = page.getByRole('searchbox', { name: 'Search entries' });
  await box.click();
  await arm(page, 'input');
  const typed = performance.now();
  // Only the mood id "anxious" holds an x: a real subset of the journal.
  await page.keyboard.type('x');
  await page.waitForFunction(
    (all) => !document.body.innerText.includes(`Showing ${all} of ${all} entries`),
    total,
    { polling: 'raf', timeout: 60_000 },
  );
  console.log(
    `    key to its result on screen (from the test driver): ${(performance.now() - typed).toFixed(0)} ms`,
  );
  await settle(page);
  const timings = await take(page);
  await page.keyboard.press('Backspace');
  await settle(page);
  await take(page);
  await arm(page, '');
  return timings;
}

async function changePrivacy(page: Page, rounds: number): Promise<Timings> {
  const all: Timings = { work: [], paint: [] };
  await page.getByRole('button', { name: 'Filters' }).click();
  for (let round = 0; round < rounds; round += 1) {
    for (const option of ['Private only', 'Not private', 'All privacy']) {
      await page.getByRole('combobox', { name: 'Privacy' }).click();
      await page.getByRole('option', { name: option, exact: true }).waitFor();
      await arm(page, 'pointerup');
      await page.getByRole('option', { name: option, exact: true }).click();
      await settle(page, 160);
      const timings = await take(page);
      all.work.push(...timings.work);
      all.paint.push(...timings.paint);
      await arm(page, '');
    }
  }
  await page.keyboard.press('Escape');
  return all;
}

// The same menu opened and closed with Escape, leaving the filter as it was: what the choice
// control costs by itself, apart from drawing a new result.
async function closePrivacyMenu(page: Page, rounds: number): Promise<Timings> {
  await page.getByRole('button', { name: 'Filters' }).click();
  await arm(page, 'keydown');
  for (let round = 0; round < rounds; round += 1) {
    await page.getByRole('combobox', { name: 'Privacy' }).click();
    await page.getByRole('option', { name: 'All privacy', exact: true }).waitFor();
    await settle(page, 160);
    await take(page);
    await page.keyboard.press('Escape');
    await settle(page, 160);
  }
  await arm(page, '');
  const timings = await take(page);
  await page.keyboard.press('Escape');
  return timings;
}

async function chooseJournals(page: Page, rounds: number): Promise<Timings> {
  await arm(page, 'click');
  for (let round = 0; round < rounds; round += 1) {
    for (const name of ['Letters', 'Travel', 'All entries']) {
      await page
        .getByRole('navigation', { name: 'Journals' })
        .getByRole('button', { name: new RegExp(`^${name}`) })
        .click();
      await settle(page);
    }
  }
  const timings = await take(page);
  await arm(page, '');
  return timings;
}

async function scrollList(page: Page) {
  const list = page.getByRole('region', { name: 'Entries' });
  const box = (await list.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.evaluate(() => {
    performance.mark('bench:scroll');
    const frames: number[] = [];
    const longTasks: number[] = [];
    const bench = window as unknown as {
      __frames: number[];
      __long: number[];
      __stop: boolean;
      __rows: number[];
    };
    bench.__frames = frames;
    bench.__long = longTasks;
    bench.__rows = [];
    bench.__stop = false;
    let last = 0;
    const tick = (now: number) => {
      if (last) frames.push(now - last);
      last = now;
      bench.__rows.push(document.querySelectorAll('.q-entry-row').length);
      if (!bench.__stop) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longTasks.push(entry.duration);
    }).observe({ type: 'longtask' });
  });
  // A steady wheel: 240 notches of 100 px, one every 16 ms (about 24,000 px in 4 s), then a
  // quick jump deep into the list.
  for (let step = 0; step < 240; step += 1) {
    await page.mouse.wheel(0, 100);
    await page.waitForTimeout(16);
  }
  await page.evaluate(() => {
    const element = document.querySelector('.q-list')!;
    element.scrollTop = element.scrollHeight / 2;
  });
  await page.waitForTimeout(300);
  return page.evaluate(() => {
    const bench = window as unknown as {
      __frames: number[];
      __long: number[];
      __stop: boolean;
      __rows: number[];
    };
    bench.__stop = true;
    const list = document.querySelector('.q-list')!;
    return {
      frames: bench.__frames,
      longTasks: bench.__long,
      rowsMax: Math.max(...bench.__rows),
      scrollTop: list.scrollTop,
      scrollHeight: list.scrollHeight,
    };
  });
}

const world = await openWorld();
try {
  const { entries } = generateJournal();
  const write = async (key: string, value: unknown) => {
    const answer = await ipc(world.host, 'quenby_write_storage_value', {
      key,
      value: JSON.stringify(value),
    });
    if (answer.status !== 200)
      throw new Error(`Could not store ${key}: ${JSON.stringify(answer.body)}`);
  };
  await write('norv.aiPrefs', { setupCompleted: true });
  await write('norv.journals.v1', journals);
  await write('norv.entries.v1', entries);
  const { page } = world;
  // Opening thirty years of entries on a busy machine can take longer than a test may.
  page.setDefaultTimeout(180_000);
  await openApp(page, world.host);
  // Long tasks from opening the browser on: the search preparation must run in short slices.
  await page.evaluate(() => {
    const long: number[] = [];
    (window as unknown as { __longTasks: number[] }).__longTasks = long;
    new PerformanceObserver((list) => {
      for (const item of list.getEntries()) long.push(item.duration);
    }).observe({ type: 'longtask' });
  });
  const opened = performance.now();
  await page.getByRole('link', { name: 'Journal', exact: true }).click();
  await page
    .getByRole('heading', { name: "Everything you've written" })
    .waitFor({ timeout: 60_000 });
  await page.getByText(`of ${entries.length} entries`).waitFor();
  console.log(
    `Journal browser, ${entries.length} entries, ${await page.evaluate(() => navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0])}`,
  );
  console.log(
    `  opening /journal (click to first draw, from the test driver): ${(performance.now() - opened).toFixed(0)} ms`,
  );
  await installProbes(page);
  await measure(page, 'first search keystroke, right after the browser opened', () =>
    firstKeystroke(page, entries.length),
  );
  const reference = await page.evaluate(() => {
    const runs: number[] = [];
    for (let round = 0; round < 5; round += 1) {
      const start = performance.now();
      let sum = 0;
      for (let index = 0; index < 1e7; index += 1) sum += index;
      runs.push(performance.now() - start + (sum < 0 ? 1 : 0));
    }
    return runs.sort((a, b) => a - b)[2]!;
  });
  console.log(
    `  reference loop in the page (1e7 additions, median of 5): ${reference.toFixed(1)} ms`,
  );
  // Every entry's search text is made by now; typing a little first settles the page.
  await typeSearch(page, 'qu');
  const longTasks = await page.evaluate(
    () => (window as unknown as { __longTasks: number[] }).__longTasks,
  );
  console.log(
    `  long tasks from opening the browser to here: ${longTasks.length ? longTasks.map((d) => d.toFixed(0)).join(', ') + ' ms' : 'none'}`,
  );

  // BENCH_ONLY=calendar, list, scroll or delete runs just that part.
  const only = process.env.BENCH_ONLY;
  const wants = (part: string) => !only || only === part;
  if (wants('calendar')) {
    console.log('Calendar view');
    await measure(page, 'search keystroke ("harbour", typed and erased)', () =>
      typeSearch(page, 'harbour'),
    );
    await measure(page, 'search keystroke (rare word "zzq")', () => typeSearch(page, 'zzq'));
    await measure(page, 'privacy filter change', () => changePrivacy(page, 3));
    await measure(page, 'privacy menu closed without a change', () => closePrivacyMenu(page, 6));
    await measure(page, 'journal change', () => chooseJournals(page, 3));
  }
  await page.getByRole('radio', { name: 'List' }).click();
  await page.getByRole('region', { name: 'Entries' }).waitFor();
  if (wants('list')) {
    console.log('List view');
    await measure(page, 'search keystroke ("harbour", typed and erased)', () =>
      typeSearch(page, 'harbour'),
    );
    await measure(page, 'search keystroke (rare word "zzq")', () => typeSearch(page, 'zzq'));
    await measure(page, 'privacy filter change', () => changePrivacy(page, 3));
    await measure(page, 'journal change', () => chooseJournals(page, 3));
  }

  if (wants('scroll')) await scrolling(page);
  if (wants('delete')) await bulkDelete(page);
} finally {
  await world.close();
}

async function scrolling(page: Page) {
  const {
    result: { result: scroll, profile },
    events: scrollEvents,
  } = await traced(page, () => profiled(page, () => scrollList(page)));
  if (profile) printProfile(profile);
  const frames = scroll.frames.filter((frame) => frame < 1000);
  const slow = frames.filter((frame) => frame > 20).length;
  console.log('List scrolling (wheel, 240 x 100 px, then a jump to the middle)');
  console.log(`  ${summary('frame interval', frames)}`);
  console.log(
    `  frames over 20 ms: ${slow} of ${frames.length}; long tasks: ${scroll.longTasks.length ? scroll.longTasks.map((d) => d.toFixed(0)).join(', ') + ' ms' : 'none'}`,
  );
  const main = mainThreadOf(scrollEvents, 'bench:scroll');
  if (main) {
    const kinds = selfTimeByName(scrollEvents, main.pid, main.tid);
    console.log(`  main thread, self time by kind (ms): ${kinds.join(', ')}`);
    const dispatches = dispatchesByType(scrollEvents, main.pid, main.tid).slice(0, 4);
    console.log(`  event dispatch, thread time: ${dispatches.join('; ')}`);
  }
  console.log(
    `  entry rows in the page at most: ${scroll.rowsMax} (list height ${scroll.scrollHeight} px)`,
  );
}

async function bulkDelete(page: Page) {
  // Bulk delete: each entry goes through the store's own deletion, which writes the whole list.
  await page.evaluate(() => {
    document.querySelector('.q-list')!.scrollTop = 0;
  });
  await page.getByRole('button', { name: 'Select', exact: true }).click();
  const selectButtons = page.getByRole('button', { name: /^Select (?!all)/ });
  const count = 5;
  for (let index = 0; index < count; index += 1) await selectButtons.first().click();
  await page.getByText(`${count} selected`).waitFor();
  await page.getByRole('button', { name: 'Delete', exact: true }).click();
  await arm(page, 'click');
  const deleted = await traced(page, () =>
    profiled(page, async () => {
      const started = performance.now();
      await page.getByRole('button', { name: `Delete ${count}` }).click();
      await page.getByText('Select entries when you want to make changes in bulk.').waitFor();
      return performance.now() - started;
    }),
  );
  const mainThread = mainThreadOf(deleted.events, 'bench:step');
  console.log(
    `Bulk delete of ${count} entries: ${deleted.result.result.toFixed(0)} ms from the driver's click`,
  );
  if (deleted.result.profile) printProfile(deleted.result.profile);
  report(await take(page));
  if (mainThread) {
    const kinds = selfTimeByName(deleted.events, mainThread.pid, mainThread.tid, 6);
    console.log(`  main thread, self time by kind (ms): ${kinds.join(', ')}`);
  }
}
