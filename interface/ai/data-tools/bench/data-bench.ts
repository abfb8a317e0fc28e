// The Data tab with a 30-year journal (10,950 entries, about 22 MB), in Chromium against the real
// host: a plain export, an encrypted backup, an automatic backup ("Back up now", until the host
// has written the file into the backup folder), and restoring the encrypted backup until the
// journal shows the entries again. For each step: wall-clock time, the longest main-thread tasks (thread
// time; Web Crypto's derivation and cipher run on a worker thread and never show here), and
// at the end the peak memory of the page's renderer and of the host.
import { mkdir, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { goInApp, ipc, openApp, openWorld } from '../../../e2e/harness';
import {
  mainThreadOf,
  selfTimeInSteps,
  traced,
  type TraceEvent,
} from '../../../journal/browser/bench/trace';
import { printProfile, type CpuProfile } from '../../../journal/bench/cpu-profile';
import { generateJournal } from '../../../journal/bench/generate-journal';

const passphrase = 'harbour lanterns at dusk';
const rounds = Number(process.env.BENCH_ROUNDS ?? 3);

const journals = [
  {
    id: 'everyday',
    name: 'Everyday',
    color: 'oklch(0.75 0.02 250)',
    isDefault: true,
    autoRule: { kind: 'manual' },
    createdAt: '1990-01-01T00:00:00.000Z',
  },
  ...['j-work', 'j-letters', 'j-travel'].map((id) => ({
    id,
    name: id.slice(2),
    color: 'oklch(0.78 0.06 220)',
    autoRule: { kind: 'manual' },
    createdAt: '1990-01-01T00:00:00.000Z',
  })),
  {
    id: 'year-2026',
    name: '2026',
    color: 'oklch(0.78 0.06 55)',
    autoRule: { kind: 'year', year: 2026 },
    createdAt: '1990-01-01T00:00:00.000Z',
  },
];

/** Top-level tasks of one thread, outermost only, as [start, duration, thread time] in ms. */
function tasksOf(events: TraceEvent[], pid: number, tid: number) {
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
  return outer.map((task) => ({
    start: task.ts,
    wall: task.dur! / 1000,
    thread: (task.tdur ?? task.dur!) / 1000,
  }));
}

/** CPU time (user and system, all threads) a process has used so far, in ms. */
async function cpuMs(pid: number | undefined): Promise<number> {
  if (!pid) return 0;
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '');
  // The fields after the command name, which sits in parentheses and may hold spaces.
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return ((Number(fields[11]) || 0) + (Number(fields[12]) || 0)) * 10;
}

async function peakKb(pid: number | undefined): Promise<number | undefined> {
  if (!pid) return undefined;
  const status = await readFile(`/proc/${pid}/status`, 'utf8').catch(() => '');
  const match = /VmHWM:\s+(\d+) kB/.exec(status);
  return match ? Number(match[1]) : undefined;
}

const mb = (kb: number | undefined) => (kb === undefined ? '?' : `${(kb / 1024).toFixed(0)} MB`);

interface Step {
  label: string;
  wallMs: number[];
  /** The longest task that holds Web Crypto's work or its result, left out of the others. */
  cipherMs: number[];
  longestThreadMs: number[];
  longestWallMs: number[];
  over200: number[];
  /** All the main thread's work in the step, thread time. */
  mainThreadMs: number[];
  /** CPU time of the renderer (all its threads, Web Crypto's included) and of the host. */
  rendererCpuMs: number[];
  hostCpuMs: number[];
}

function newStep(label: string): Step {
  return {
    label,
    wallMs: [],
    cipherMs: [],
    longestThreadMs: [],
    longestWallMs: [],
    over200: [],
    mainThreadMs: [],
    rendererCpuMs: [],
    hostCpuMs: [],
  };
}

function line(values: number[]) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(0)} ms, max ${sorted.at(-1)!.toFixed(0)} ms`;
}

// Web Crypto's own work and the hand-over of its result; the timing goal leaves these out.
const cipherEvent = /^Do(Encrypt|Decrypt|DeriveKey|DeriveBits|ImportKey)/;

// Twelve rows, whole milliseconds, under the step's own lines.
const dataProfileRows = { rows: 12, indent: 8, digits: 0, width: 6 };

let knownRenderer: number | undefined;
let hostPid: number | undefined;

async function step(page: Page, record: Step, run: () => Promise<void>) {
  const cpuBefore = [await cpuMs(knownRenderer), await cpuMs(hostPid)];
  const started = { at: 0 };
  const cdp = process.env.BENCH_PROFILE ? await page.context().newCDPSession(page) : undefined;
  if (cdp) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
    await cdp.send('Profiler.start');
  }
  const { events } = await traced(page, async () => {
    await page.evaluate(() => performance.mark('bench:step'));
    started.at = performance.now();
    await run();
    record.wallMs.push(performance.now() - started.at);
    await page.evaluate(() => performance.mark('bench:idle'));
  });
  const profile = cdp
    ? ((await cdp.send('Profiler.stop')) as unknown as { profile: CpuProfile }).profile
    : undefined;
  await cdp?.detach();
  const main = mainThreadOf(events, 'bench:step');
  if (!main) throw new Error('No trace of the page.');
  if (knownRenderer === main.pid) {
    record.rendererCpuMs.push((await cpuMs(main.pid)) - cpuBefore[0]!);
    record.hostCpuMs.push((await cpuMs(hostPid)) - cpuBefore[1]!);
  }
  knownRenderer = main.pid;
  const [from, until] = [
    events.find((event) => event.name === 'bench:step')!.ts,
    events.find((event) => event.name === 'bench:idle')!.ts,
  ];
  const cipher = events.filter(
    (event) => event.pid === main.pid && event.tid === main.tid && cipherEvent.test(event.name),
  );
  const all = tasksOf(events, main.pid, main.tid).filter(
    (task) => task.start >= from && task.start < until,
  );
  const holdsCipher = (task: (typeof all)[number]) =>
    cipher.some((event) => event.ts >= task.start && event.ts < task.start + task.wall * 1000);
  const tasks = all.filter((task) => !holdsCipher(task));
  record.cipherMs.push(
    all.filter(holdsCipher).reduce((longest, task) => Math.max(longest, task.thread), 0),
  );
  record.longestThreadMs.push(Math.max(0, ...tasks.map((task) => task.thread)));
  record.longestWallMs.push(Math.max(0, ...tasks.map((task) => task.wall)));
  record.over200.push(tasks.filter((task) => task.thread > 200).length);
  record.mainThreadMs.push(all.reduce((total, task) => total + task.thread, 0));
  if (process.env.BENCH_DETAIL) {
    console.log(
      `    ${record.label}: ${selfTimeInSteps(events, 'bench:step', 'bench:idle', 10).join(', ')}`,
    );
    console.log(
      `      tasks over 50 ms (thread): ${tasks
        .filter((task) => task.thread > 50)
        .map((task) => task.thread.toFixed(0))
        .join(', ')}`,
    );
  }
  if (profile) {
    console.log(`      ${record.label}: sampled functions inside tasks over 100 ms (self time)`);
    printProfile(
      profile,
      tasks
        .filter((task) => task.thread > 100)
        .map((task) => [task.start, task.start + task.wall * 1000]),
      dataProfileRows,
    );
    console.log(`      ${record.label}: sampled functions in the whole step (self time)`);
    printProfile(profile, [[from, until]], dataProfileRows);
  }
  return main.pid;
}

async function main() {
  const { entries } = generateJournal();
  const world = await openWorld();
  hostPid = world.host.process.pid;
  const scratch = await mkdtemp(path.join(tmpdir(), 'quenby-data-bench-'));
  try {
    const put = async (key: string, value: unknown) => {
      const answer = await ipc(world.host, 'quenby_write_storage_value', {
        key,
        value: JSON.stringify(value),
      });
      if (answer.status !== 200) throw new Error(`Could not store ${key}.`);
    };
    const entriesText = JSON.stringify(entries);
    await put('norv.journals.v1', journals);
    await put('norv.entries.v1', entries);
    await put('norv.aiPrefs', { setupCompleted: true });
    const backupFolder = path.join(scratch, 'automatic');
    await mkdir(backupFolder);
    await put('norv.autoBackup.v1', { schedule: 'off', folder: backupFolder, keep: 2 });
    const savedPassphrase = await ipc(world.host, 'quenby_save_cloud_provider_secret', {
      providerId: 'quenby-automatic-backup-passphrase',
      apiKey: JSON.stringify(passphrase),
    });
    if (savedPassphrase.status !== 200) throw new Error('Could not save the backup passphrase.');
    console.log(
      `Data tab benchmark: ${entries.length} entries, ${(entriesText.length / 1e6).toFixed(1)} MB of entries, ${rounds} rounds`,
    );

    const { page } = world;
    await openApp(page, world.host);
    const dataTab = async () => {
      await goInApp(page, '/settings');
      await page.getByRole('tab', { name: 'Data', exact: true }).click({ timeout: 60_000 });
      await page.getByRole('heading', { name: 'Data', exact: true }).waitFor({ timeout: 60_000 });
    };
    await dataTab();
    const status = page.locator('.q-data__status');
    const button = (name: string | RegExp, scope: Page | ReturnType<Page['getByRole']> = page) =>
      scope.getByRole('button', { name, exact: typeof name === 'string' });

    const plain = newStep('plain export');
    const sealed = newStep('encrypted backup');
    const automatic = newStep('automatic backup ("Back up now" to the file written)');
    const restore = newStep('restore until the journal shows');
    let rendererPid: number | undefined;
    let backupPath = '';

    for (let round = 0; round < rounds; round += 1) {
      // Plain export: from "Create backup" to the file handed over.
      await button('Open').click();
      let dialog = page.getByRole('dialog', { name: 'Backup and restore' });
      await button('Create backup', dialog).waitFor();
      rendererPid = await step(page, plain, async () => {
        const downloading = page.waitForEvent('download', { timeout: 60_000 });
        await button('Create backup', dialog).click();
        await (await downloading).path();
      });

      // Encrypted backup: from the passphrase sheet's button to the file handed over.
      await page.waitForTimeout(300);
      await button('Open').click();
      dialog = page.getByRole('dialog', { name: 'Backup and restore' });
      await dialog.getByRole('switch', { name: 'Protect this backup with a passphrase' }).click();
      await button('Create backup', dialog).click();
      const sheet = page.getByRole('dialog', { name: 'Create encrypted backup' });
      await sheet.getByLabel('Backup passphrase').click();
      await page.keyboard.type(passphrase);
      await step(page, sealed, async () => {
        const downloading = page.waitForEvent('download', { timeout: 60_000 });
        await button('Download encrypted backup', sheet).click();
        const download = await downloading;
        backupPath = path.join(scratch, `backup-${round}.json`);
        await download.saveAs(backupPath);
      });
      await status.filter({ hasText: 'Encrypted backup prepared.' }).waitFor({ timeout: 60_000 });

      // Automatic backup: the same sealing, then the file handed to the host in parts.
      await page.waitForTimeout(300);
      const autoCard = page.locator('.q-auto-backup');
      const backUpNow = button('Back up now', autoCard);
      await backUpNow.waitFor();
      const written = await readdir(backupFolder);
      await step(page, automatic, async () => {
        await backUpNow.click();
        await autoCard
          .locator('.q-auto-backup__status', { hasText: /^Last backup:/ })
          .waitFor({ timeout: 60_000 });
        await page.waitForFunction(
          () => !document.querySelector('.q-auto-backup')?.textContent?.includes('Backing up'),
        );
      });
      if ((await readdir(backupFolder)).every((name) => written.includes(name))) {
        throw new Error('The automatic backup wrote no new file.');
      }
      // The next round's file needs a name of its own (names go by the second).
      await page.waitForTimeout(1_000);

      // Restore: from the last confirmation to the journal showing the restored entries.
      await page.waitForTimeout(300);
      await button('Open').click();
      await button(
        /^Restore encrypted/,
        page.getByRole('dialog', { name: 'Backup and restore' }),
      ).click();
      const zone = page.getByRole('dialog', { name: 'Restore encrypted backup' });
      const choosing = page.waitForEvent('filechooser');
      await button('Choose encrypted backup', zone).click();
      await (await choosing).setFiles(backupPath);
      const ask = page.getByRole('dialog', { name: 'Restore encrypted backup' });
      await ask.getByLabel('Backup passphrase').click();
      await page.keyboard.type(passphrase);
      await button('Continue', ask).click();
      const confirm = page.getByRole('alertdialog', { name: 'Restore this encrypted backup?' });
      await button('Restore encrypted backup', confirm).waitFor();
      await step(page, restore, async () => {
        await button('Restore encrypted backup', confirm).click();
        await page
          .getByRole('dialog', { name: 'Encrypted backup restored' })
          .waitFor({ timeout: 60_000 });
        await button(
          'Done',
          page.getByRole('dialog', { name: 'Encrypted backup restored' }),
        ).click();
        await page.getByRole('link', { name: 'Journal', exact: true }).click();
        await page.getByText(/^Showing [\d,]+ of 10,?950 entries\./).waitFor({ timeout: 60_000 });
      });
      await dataTab();
    }

    for (const record of [plain, sealed, automatic, restore]) {
      console.log(`  ${record.label}`);
      console.log(`    wall clock: ${line(record.wallMs)}`);
      console.log(`    main-thread work, thread time: ${line(record.mainThreadMs)}`);
      if (record.rendererCpuMs.length > 0) {
        console.log(
          `    CPU time: renderer (all threads) ${line(record.rendererCpuMs)}; host ${line(record.hostCpuMs)}`,
        );
      }
      console.log(`    longest main-thread task (thread time): ${line(record.longestThreadMs)}`);
      console.log(`    longest main-thread task (wall clock): ${line(record.longestWallMs)}`);
      console.log(
        `    main-thread tasks over 200 ms (thread time), per run: ${record.over200.join(', ')}`,
      );
    }
    const backupSize = (await readFile(backupPath)).length;
    console.log(`  backup file: ${(backupSize / 1e6).toFixed(1)} MB`);
    console.log(
      `  peak memory (VmHWM): renderer ${mb(await peakKb(rendererPid))}, host ${mb(await peakKb(world.host.process.pid))}`,
    );
  } finally {
    await world.close();
    await rm(scratch, { recursive: true, force: true });
  }
}

await main();
