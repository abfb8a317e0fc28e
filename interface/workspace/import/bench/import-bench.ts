// Importing a Day One export of 10,000 entries with 1,000 photos from the Data tab, in Chromium
// against the real host. Two steps: choosing the zip until the preview's confirm button shows,
// and confirming until the journal browser shows every entry. For each: wall-clock time, the
// longest main-thread tasks in thread time, and at the end the peak memory of the page's
// renderer and of the host.
import { createHash } from 'node:crypto';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { zipSync, type Zippable } from 'fflate';
import type { Page } from 'playwright-core';
import { goInApp, ipc, openApp, openWorld } from '../../../e2e/harness';
import { generateJournal } from '../../../journal/bench/generate-journal';
import {
  mainThreadOf,
  selfTimeInSteps,
  topLevelTasks,
  traced,
} from '../../../journal/browser/bench/trace';

const entryCount = Number(process.env.BENCH_ENTRIES ?? 10_000);
const photoCount = Number(process.env.BENCH_PHOTOS ?? 1_000);
const photoSide = Number(process.env.BENCH_PHOTO_SIDE ?? 2048);

/** A handful of camera-like JPEGs drawn by the browser itself (noise, so they do not shrink). */
async function basePhotos(page: Page, count: number): Promise<Buffer[]> {
  const encoded = await page.evaluate(
    ({ count, side }) =>
      Array.from({ length: count }, (_unused, at) => {
        const canvas = document.createElement('canvas');
        canvas.width = side;
        canvas.height = Math.round((side * 3) / 4);
        const context = canvas.getContext('2d')!;
        const gradient = context.createLinearGradient(0, 0, canvas.width, canvas.height);
        gradient.addColorStop(0, `hsl(${at * 37} 60% 55%)`);
        gradient.addColorStop(1, `hsl(${at * 37 + 120} 50% 35%)`);
        context.fillStyle = gradient;
        context.fillRect(0, 0, canvas.width, canvas.height);
        const noise = context.getImageData(0, 0, canvas.width, canvas.height);
        for (let i = 0; i < noise.data.length; i += 4) {
          const grain = (Math.random() - 0.5) * 40;
          for (let channel = 0; channel < 3; channel += 1) {
            noise.data[i + channel] = noise.data[i + channel]! + grain;
          }
        }
        context.putImageData(noise, 0, 0);
        return canvas.toDataURL('image/jpeg', 0.85).split(',')[1]!;
      }),
    { count, side: photoSide },
  );
  return encoded.map((text) => Buffer.from(text, 'base64'));
}

function markdownOf(html: string): string {
  return html
    .replace(/<strong>(.*?)<\/strong>/g, '**$1**')
    .replace(/<li>(.*?)<\/li>/g, '- $1\n')
    .replace(/<\/p>/g, '\n\n')
    .replace(/<[^>]+>/g, '')
    .replace(/&rsquo;/g, '’')
    .trim();
}

/** The export: one journal file and `photos/<md5>.jpeg`, every tenth entry with a photo. */
async function dayOneExport(page: Page): Promise<{ zip: Uint8Array; bytes: number }> {
  const { entries } = generateJournal(entryCount, 180);
  const bases = await basePhotos(page, 8);
  const files: Zippable = {};
  const every = Math.max(1, Math.floor(entryCount / Math.max(1, photoCount)));
  let photos = 0;
  const records = entries.map((entry, at) => {
    const record: Record<string, unknown> = {
      uuid: createHash('md5').update(entry.id).digest('hex').toUpperCase(),
      creationDate: entry.date,
      modifiedDate: entry.updatedAt,
      timeZone: 'Europe/London',
      text: `# ${entry.title || 'A day'}\n\n${markdownOf(entry.body)}`,
      tags: entry.topicIds,
      starred: at % 17 === 0,
      isPinned: false,
    };
    if (at % every === 0 && photos < photoCount) {
      // Bytes after a JPEG's end marker are ignored by decoders: each photo is its own file.
      const bytes = Buffer.concat([bases[photos % bases.length]!, Buffer.from(`photo ${photos}`)]);
      const md5 = createHash('md5').update(bytes).digest('hex');
      const identifier = `P${photos}`;
      files[`photos/${md5}.jpeg`] = [bytes, { level: 0 }];
      record.photos = [
        { identifier, md5, type: 'jpeg', width: photoSide, height: photoSide * 0.75 },
      ];
      record.text = `${String(record.text)}\n\n![](dayone-moment://${identifier})`;
      photos += 1;
    }
    return record;
  });
  files['Journal.json'] = Buffer.from(
    JSON.stringify({ metadata: { version: '1.0' }, entries: records }),
  );
  const zip = zipSync(files);
  return { zip, bytes: zip.length };
}

interface StepFigures {
  /** The renderer that ran the page. */
  pid: number;
  wallMs: number;
  longestMs: number;
  over200: number;
  mainThreadMs: number;
}

async function step(page: Page, label: string, run: () => Promise<void>): Promise<StepFigures> {
  let wallMs = 0;
  const { events } = await traced(page, async () => {
    await page.evaluate(() => performance.mark('bench:step'));
    const started = performance.now();
    await run();
    wallMs = performance.now() - started;
    await page.evaluate(() => performance.mark('bench:idle'));
  });
  const main = mainThreadOf(events, 'bench:step');
  if (!main) throw new Error('No trace of the page.');
  const from = events.find((event) => event.name === 'bench:step')!.ts;
  const until = events.find((event) => event.name === 'bench:idle')!.ts;
  const threads = topLevelTasks(events, main.pid, main.tid)
    .filter((task) => task.ts >= from && task.ts < until)
    .map((task) => (task.tdur ?? task.dur!) / 1000);
  if (process.env.BENCH_DETAIL) {
    console.log(
      `    ${label}: ${selfTimeInSteps(events, 'bench:step', 'bench:idle', 10).join(', ')}`,
    );
    console.log(
      `      tasks over 50 ms: ${threads
        .filter((ms) => ms > 50)
        .map((ms) => ms.toFixed(0))
        .join(', ')}`,
    );
  }
  return {
    pid: main.pid,
    wallMs,
    longestMs: Math.max(0, ...threads),
    over200: threads.filter((ms) => ms > 200).length,
    mainThreadMs: threads.reduce((total, ms) => total + ms, 0),
  };
}

async function peakKb(pid: number | undefined): Promise<number | undefined> {
  if (!pid) return undefined;
  const status = await readFile(`/proc/${pid}/status`, 'utf8').catch(() => '');
  const match = /VmHWM:\s+(\d+) kB/.exec(status);
  return match ? Number(match[1]) : undefined;
}

const mb = (kb: number | undefined) => (kb === undefined ? '?' : `${(kb / 1024).toFixed(0)} MB`);

async function main() {
  const world = await openWorld();
  const scratch = await mkdtemp(path.join(tmpdir(), 'quenby-import-bench-'));
  try {
    const answer = await ipc(world.host, 'quenby_write_storage_value', {
      key: 'norv.aiPrefs',
      value: JSON.stringify({ setupCompleted: true }),
    });
    if (answer.status !== 200) throw new Error('Could not store the preferences.');
    await ipc(world.host, 'quenby_write_storage_value', { key: 'norv.entries.v1', value: '[]' });
    const { page } = world;
    await openApp(page, world.host);
    const { zip, bytes } = await dayOneExport(page);
    const file = path.join(scratch, 'Day One export.zip');
    await writeFile(file, zip);
    console.log(
      `Import benchmark: ${entryCount} entries, ${photoCount} photos of ${photoSide} px, a zip of ${(bytes / 1e6).toFixed(0)} MB`,
    );
    await goInApp(page, '/settings');
    await page.getByRole('tab', { name: 'Data', exact: true }).click();
    await page.getByRole('button', { name: 'Import…' }).click();
    const sheet = page.getByRole('dialog', { name: 'Import from another app' });
    const confirm = sheet.getByRole('button', { name: /^Import [\d,]+ entries$/ });

    const preview = await step(page, 'preview', async () => {
      const choosing = page.waitForEvent('filechooser');
      await sheet.getByRole('button', { name: 'Choose files' }).first().click();
      await (await choosing).setFiles(file);
      await confirm.waitFor({ timeout: 120_000 });
    });
    console.log(`  confirm button: ${await confirm.textContent()}`);
    const imported = await step(page, 'import', async () => {
      await confirm.click();
      await page.getByRole('dialog', { name: 'Import finished' }).waitFor({ timeout: 600_000 });
      await page
        .getByRole('dialog', { name: 'Import finished' })
        .getByRole('button', { name: 'Done' })
        .click();
      await page.getByRole('link', { name: 'Journal', exact: true }).click();
      await page
        .getByText(
          // The count as the browser writes it, with or without a thousands separator.
          new RegExp(
            `^Showing [\\d,]+ of ${String(entryCount).replace(/\B(?=(\d{3})+$)/g, ',?')} entries\\.`,
          ),
        )
        .waitFor({ timeout: 120_000 });
    });
    for (const [label, figures] of [
      ['preview (choose to confirm button)', preview],
      ['import (confirm to the journal showing every entry)', imported],
    ] as const) {
      console.log(`  ${label}`);
      console.log(`    wall clock: ${figures.wallMs.toFixed(0)} ms`);
      console.log(`    main-thread work, thread time: ${figures.mainThreadMs.toFixed(0)} ms`);
      console.log(`    longest main-thread task (thread time): ${figures.longestMs.toFixed(0)} ms`);
      console.log(`    main-thread tasks over 200 ms: ${figures.over200}`);
    }
    const stored = await ipc(world.host, 'quenby_read_storage_values', {
      keys: ['norv.entries.v1'],
    });
    const text = (stored.body as Record<string, string>)['norv.entries.v1'] ?? '';
    const pictureKeys = await ipc(world.host, 'quenby_list_storage_keys', {
      prefix: 'norv.picture.',
    });
    const pictures = Array.isArray(pictureKeys.body) ? pictureKeys.body.length : 0;
    console.log(
      `  stored entry list: ${(text.length / 1e6).toFixed(1)} MB; pictures stored apart: ${pictures}`,
    );
    console.log(
      `  peak memory (VmHWM): renderer ${mb(await peakKb(imported.pid))}, host ${mb(await peakKb(world.host.process.pid))}`,
    );
  } finally {
    await world.close();
    await rm(scratch, { recursive: true, force: true });
  }
}

await main();
