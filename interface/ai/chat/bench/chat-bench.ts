// The companion chat in Chromium against the real host, with a 30-year journal (10,950 entries)
// and 500 stored chats of 40 messages each:
//   - opening /chat until the lobby's list is drawn (wall clock in the page, first and later);
//   - a keystroke in the chat search (main-thread time, paint included);
//   - changing the context scope on the start panel and in the browser-AI export dialog;
//   - sending a message: from the Enter key until the request leaves for the host, and the
//     main-thread time the draft took.
// Main-thread figures are thread time from a Chromium trace, so a busy machine inflates them
// less than the wall clock. Not part of the test run: timing goals are checked here.
import type { Page } from 'playwright-core';
import { ipc, goInApp, openApp, openWorld } from '../../../e2e/harness';
import { printProfile, type CpuProfile } from '../../../journal/bench/cpu-profile';
import { benchJournals, generateJournal } from '../../../journal/bench/generate-journal';
import {
  selfTimeInSteps,
  traced,
  workPerMark,
  type TraceEvent,
} from '../../../journal/browser/bench/trace';

const rounds = Number(process.env.BENCH_ROUNDS ?? 5);
const chatCount = 500;
const messagesPerChat = 40;

function random(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1_664_525 + 1_013_904_223) >>> 0;
    return state / 2 ** 32;
  };
}

/** 500 chats of 40 messages of one to three sentences, updated over the last two years. */
function generateChats() {
  const next = random(11);
  const words =
    'harbour quiet morning tired walk letter sister work rain bread garden slow breath kind question week sleep light friend train window'.split(
      ' ',
    );
  const sentence = () => {
    const length = 6 + Math.floor(next() * 14);
    const text = Array.from({ length }, () => words[Math.floor(next() * words.length)]).join(' ');
    return `${text[0]!.toUpperCase()}${text.slice(1)}.`;
  };
  const now = Date.now();
  return Array.from({ length: chatCount }, (_, chat) => {
    const updated = now - chat * 3_600_000 * 35;
    const messages = Array.from({ length: messagesPerChat }, (_, at) => ({
      id: `msg-bench-${chat}-${at}`,
      role: at % 2 === 0 ? 'user' : 'assistant',
      text: Array.from({ length: 1 + Math.floor(next() * 3) }, sentence).join(' '),
      createdAt: new Date(updated - (messagesPerChat - at) * 60_000).toISOString(),
    }));
    return {
      id: `chat-bench-${chat}`,
      title: messages[0]!.text.slice(0, 40),
      createdAt: messages[0]!.createdAt,
      updatedAt: new Date(updated).toISOString(),
      scope: 'last30Days',
      provider: { kind: 'local', providerId: 'local-1', label: 'Home model' },
      styleLabel: 'Gentle',
      usage: { estimatedTokens: 1200 * 20, requestCount: 20 },
      messages,
    };
  });
}

function summary(label: string, values: number[]): string {
  if (values.length === 0) return `${label}: none`;
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
  return `${label}: n=${values.length} median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, max ${sorted.at(-1)!.toFixed(1)} ms`;
}

/** Marks each interaction's start in the page, from the first listener of its event. */
function installMarks(page: Page) {
  return page.evaluate(() => {
    const state = { armed: '' };
    (window as unknown as { __bench: typeof state }).__bench = state;
    for (const type of ['keydown', 'click', 'change']) {
      window.addEventListener(
        type,
        (event) => {
          if (event.type === state.armed) performance.mark('bench:step');
        },
        true,
      );
    }
  });
}

const arm = (page: Page, type: string) =>
  page.evaluate((armed) => {
    (window as unknown as { __bench: { armed: string } }).__bench.armed = armed;
  }, type);

async function settle(page: Page, wait = 120) {
  await page.waitForTimeout(wait);
  await page.evaluate(() => performance.mark('bench:idle'));
}

/** Main-thread time of each marked step inside `run`. */
async function measure(page: Page, title: string, run: () => Promise<void>) {
  const { events } = await traced(page, run);
  const work = workPerMark(events, 'bench:step', 'bench:idle');
  console.log(`  ${summary(`${title} (main thread)`, work)}`);
  if (process.env.BENCH_DETAIL) {
    console.log(
      `    self time by kind: ${selfTimeInSteps(events, 'bench:step', 'bench:idle', 8).join(', ')}`,
    );
  }
  return work;
}

/** Main-thread time of the tasks from each `mark` until `after[i]` ms later, the last one whole. */
function workUntil(events: TraceEvent[], mark: string, after: number[]): number[] {
  const marks = events.filter((event) => event.name === mark).sort((a, b) => a.ts - b.ts);
  if (marks.length === 0) return [];
  const { pid, tid } = marks[0]!;
  const tasks = events.filter(
    (event) =>
      event.pid === pid &&
      event.tid === tid &&
      event.ph === 'X' &&
      event.cat.split(',').includes('toplevel') &&
      event.dur !== undefined,
  );
  return marks.slice(0, after.length).map((start, index) => {
    const end = start.ts + after[index]! * 1000;
    let total = 0;
    for (const task of tasks) {
      if (task.ts + task.dur! <= start.ts || task.ts > end) continue;
      total += task.tdur ?? task.dur!;
    }
    return total / 1000;
  });
}

/** From navigation to /chat until the list of chats has been painted, timed inside the page. */
function openChatTimed(page: Page): Promise<number> {
  return page.evaluate(
    (count) =>
      new Promise<number>((resolve) => {
        const started = performance.now();
        performance.mark('bench:step');
        window.history.pushState(window.history.state, '', '/chat');
        window.dispatchEvent(new PopStateEvent('popstate', { state: window.history.state }));
        const check = () => {
          if (document.querySelectorAll('.q-chat-list__item').length >= Math.min(count, 40)) {
            // The frame that shows the list: the next animation frame, then its paint.
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - started), 0));
          } else requestAnimationFrame(check);
        };
        check();
      }),
    chatCount,
  );
}

/**
 * Waits until the page's main thread is quiet (twenty idle periods in a row are long):
 * the chat prepares the journal's words in the background when it opens, and its slices would
 * otherwise land inside the measured steps.
 */
async function quiet(page: Page) {
  const waited = await page.evaluate(async () => {
    const started = performance.now();
    let calm = 0;
    // Idle callbacks come only when the thread has nothing else to do; a long idle period in
    // twenty of them in a row means the background work is over.
    const idle = () =>
      new Promise<number>((resolve) =>
        requestIdleCallback((deadline) => resolve(deadline.timeRemaining())),
      );
    while (calm < 20 && performance.now() - started < 300_000) {
      calm = (await idle()) > 45 ? calm + 1 : 0;
    }
    return performance.now() - started;
  });
  console.log(`  (waited ${(waited / 1000).toFixed(1)} s for the page to be quiet)`);
}

async function cpuMs(pid: number | undefined): Promise<number> {
  if (!pid) return 0;
  const { readFile } = await import('node:fs/promises');
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return ((Number(fields[11]) || 0) + (Number(fields[12]) || 0)) * 10;
}

async function main() {
  const { entries } = generateJournal();
  const chats = generateChats();
  const world = await openWorld();
  const { page } = world;
  try {
    const put = async (key: string, value: unknown) => {
      const answer = await ipc(world.host, 'quenby_write_storage_value', {
        key,
        value: JSON.stringify(value),
      });
      if (answer.status !== 200) throw new Error(`Could not store ${key}.`);
    };
    await put('norv.journals.v1', benchJournals());
    await put('norv.entries.v1', entries);
    await put('norv.ai.chatSessions.v1', chats);
    await put('norv.aiPrefs', {
      setupCompleted: true,
      localProviders: [{ id: 'local-1', kind: 'ollama', model: 'llama3', label: 'Home model' }],
      chat: { defaultScope: 'last30Days', cloudConsentMode: 'perSession', monthlyTokenLimit: 1e9 },
    });
    console.log(
      `Chat benchmark: ${entries.length} entries, ${chatCount} chats of ${messagesPerChat} messages (${(JSON.stringify(chats).length / 1e6).toFixed(1)} MB), ${rounds} rounds`,
    );
    const { loadavg } = await import('node:os');
    console.log(
      `  load average at start: ${loadavg()
        .map((value) => value.toFixed(2))
        .join(' ')}`,
    );
    await openApp(page, world.host);
    await page.waitForTimeout(1000);

    // Opening /chat from home: the first time reads the screen's script, later ones do not.
    const opens: number[] = [];
    for (let round = 0; round <= rounds; round += 1) {
      await goInApp(page, '/');
      await page.waitForTimeout(400);
      opens.push(await openChatTimed(page));
    }
    console.log(
      `  opening /chat to the drawn lobby, first time (wall, in page): ${opens[0]!.toFixed(1)} ms`,
    );
    console.log(
      `  ${summary('opening /chat to the drawn lobby, later (wall, in page)', opens.slice(1))}`,
    );
    // The main thread's share of later opens, up to the drawn list (the background preparation
    // of the journal's words starts after it and is left out).
    const drawn: number[] = [];
    const { events: openEvents } = await traced(page, async () => {
      for (let round = 0; round < rounds; round += 1) {
        await goInApp(page, '/');
        await page.waitForTimeout(400);
        drawn.push(await openChatTimed(page));
      }
    });
    console.log(
      `  ${summary('opening /chat to the drawn lobby, main-thread time', workUntil(openEvents, 'bench:step', drawn))}`,
    );
    if (process.env.BENCH_DETAIL) {
      console.log(
        `    self time by kind: ${selfTimeInSteps(openEvents, 'bench:step', 'bench:step', 10).join(', ')}`,
      );
    }

    await quiet(page);
    await installMarks(page);
    const search = page.getByRole('searchbox', { name: 'Search chats' });
    await search.click();
    await arm(page, 'keydown');
    await measure(page, 'search keystroke over 500 chats', async () => {
      for (let round = 0; round < rounds; round += 1) {
        for (const key of 'harbour') {
          await page.keyboard.type(key);
          await settle(page);
        }
        for (let index = 0; index < 'harbour'.length; index += 1) {
          await page.keyboard.press('Backspace');
          await settle(page);
        }
      }
    });

    const select = page.getByRole('combobox', { name: 'Choose journal context' });
    await arm(page, 'change');
    await measure(page, 'scope change on the start panel', async () => {
      for (let round = 0; round < rounds; round += 1) {
        for (const scope of [
          'last7Days',
          'relevant',
          'dateRange',
          'noJournalContext',
          'last30Days',
        ]) {
          await select.selectOption(scope);
          await settle(page);
        }
      }
    });

    await page.getByRole('button', { name: 'Use browser AI instead' }).click();
    const dialog = page.getByRole('dialog', { name: 'Export for browser AI' });
    await dialog.waitFor();
    await arm(page, 'click');
    await measure(page, 'scope change in the export dialog', async () => {
      for (let round = 0; round < rounds; round += 1) {
        for (const tile of ['Past week', 'Date range', 'All eligible', 'Recent 30 days']) {
          await dialog.getByRole('button', { name: new RegExp(`^${tile}`) }).click();
          await settle(page);
        }
      }
    });
    await dialog.getByRole('button', { name: 'Cancel', exact: true }).click();

    // Sending: a local profile (no consent), the request's departure seen from inside the page.
    await page.getByRole('button', { name: /^Home model/ }).click();
    await page.getByRole('button', { name: 'Start chat', exact: true }).click();
    await page.evaluate(() => {
      const state = window as unknown as { __sent: number[]; __pressed: number };
      state.__sent = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          if (entry.name.endsWith('/ipc/quenby_run_approved_ai_request')) {
            state.__sent.push(entry.startTime - state.__pressed);
          }
        }
      }).observe({ type: 'resource' });
      window.addEventListener(
        'keydown',
        (event) => {
          if (event.key === 'Enter') state.__pressed = performance.now();
        },
        true,
      );
    });
    // The journal's words were prepared before the search was measured; a focused composer's
    // caret keeps idle periods short, so there is no waiting for quiet here.
    const composer = page.getByRole('textbox', { name: 'Message Tamsel' });
    const hostCpu = await cpuMs(world.host.process.pid);
    await arm(page, 'keydown');
    const questions = [
      'How have the mornings felt this month?',
      'What keeps coming back about my sister?',
      'Was work heavier in the last weeks?',
      'Anything about sleep and the garden?',
      'Where did the quiet walks go?',
    ];
    const cdp = process.env.BENCH_PROFILE ? await page.context().newCDPSession(page) : undefined;
    if (cdp) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
    }
    const { events: sendEvents } = await traced(page, async () => {
      for (let round = 0; round < rounds; round += 1) {
        await composer.click();
        await arm(page, '');
        await page.keyboard.type(questions[round % questions.length]!);
        await arm(page, 'keydown');
        await page.keyboard.press('Enter');
        // The reply (or the failure, with no model service running) ends the request.
        await page.waitForFunction(
          (count) => document.querySelectorAll('.q-chat-message--assistant').length >= count,
          round + 1,
          { timeout: 120_000 },
        );
        await settle(page, 300);
      }
    });
    const sent = await page.evaluate(() => (window as unknown as { __sent: number[] }).__sent);
    if (cdp) {
      const { profile } = (await cdp.send('Profiler.stop')) as unknown as { profile: CpuProfile };
      const marks = sendEvents.filter((event) => event.name === 'bench:step');
      console.log('    sampled functions from Enter until the request left (self time):');
      printProfile(
        profile,
        marks.map((mark, at) => [mark.ts, mark.ts + (sent[at] ?? 0) * 1000]),
      );
    }
    console.log(`  ${summary('Enter to the request leaving for the host (wall, in page)', sent)}`);
    console.log(
      `  ${summary('Enter to the request leaving, main-thread time', workUntil(sendEvents, 'bench:step', sent))}`,
    );
    console.log(
      `  ${summary('sending a message, main-thread time from Enter to idle (reply included)', workPerMark(sendEvents, 'bench:step', 'bench:idle'))}`,
    );
    console.log(
      `  host CPU for the sends: ${((await cpuMs(world.host.process.pid)) - hostCpu).toFixed(0)} ms`,
    );
    console.log(
      `  load average at end: ${loadavg()
        .map((value) => value.toFixed(2))
        .join(' ')}`,
    );
  } finally {
    await world.close();
  }
}

await main();
