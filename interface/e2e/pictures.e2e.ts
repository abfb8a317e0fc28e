import { randomBytes } from 'node:crypto';
import { readdir, stat } from 'node:fs/promises';
import path from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { goInApp, ipc, openApp, openWorld, type RunningHost } from './harness';
import { pastePng, shownPictureWidth } from './paste-picture';

type World = Awaited<ReturnType<typeof openWorld>>;
let world: World | undefined;

afterEach(async () => {
  await world?.close();
  world = undefined;
});

const entriesKey = 'norv.entries.v1';
const draftsKey = 'norv.entryDrafts.v1';
const refPattern = /quenby-picture:([0-9a-f]{64})/g;

interface StoredBody {
  id: string;
  title: string;
  body: string;
}

async function writeValue(host: RunningHost, key: string, value: unknown) {
  const answer = await ipc(host, 'quenby_write_storage_value', {
    key,
    value: typeof value === 'string' ? value : JSON.stringify(value),
  });
  expect(answer.status).toBe(200);
}

async function readValues(host: RunningHost, keys: string[]): Promise<Record<string, string>> {
  const answer = await ipc(host, 'quenby_read_storage_values', { keys });
  expect(answer.status).toBe(200);
  return answer.body as Record<string, string>;
}

async function storedList(host: RunningHost, key: string): Promise<StoredBody[]> {
  const text = (await readValues(host, [key]))[key];
  return text === undefined ? [] : (JSON.parse(text) as StoredBody[]);
}

async function pictureKeys(host: RunningHost): Promise<string[]> {
  const answer = await ipc(host, 'quenby_list_storage_keys', { prefix: 'norv.picture.' });
  expect(answer.status).toBe(200);
  return answer.body as string[];
}

/** Every picture the bodies name, each with its stored value (undefined when missing). */
async function resolvedPictures(host: RunningHost, bodies: string[]) {
  const hashes = new Set<string>();
  for (const body of bodies) for (const match of body.matchAll(refPattern)) hashes.add(match[1]!);
  const keys = [...hashes].map((hash) => `norv.picture.${hash}`);
  const values = keys.length > 0 ? await readValues(host, keys) : {};
  return new Map(keys.map((key) => [key, values[key]]));
}

/** When a file of the vault folder last changed, in ms since the epoch. */
async function lastWrite(folder: string): Promise<number> {
  const names = await readdir(folder).catch(() => [] as string[]);
  const times = await Promise.all(
    names.map((name) =>
      stat(path.join(folder, name)).then(
        (s) => s.mtimeMs,
        () => 0,
      ),
    ),
  );
  return Math.max(0, ...times);
}

const entry = (id: string, title: string, body: string) => ({
  id,
  date: '2026-03-09T09:00:00.000Z',
  title,
  body,
  moodIds: [],
  topicIds: [],
  journalId: 'everyday',
  createdAt: '2026-03-09T09:00:00.000Z',
  updatedAt: '2026-03-09T09:00:00.000Z',
  private: false,
  locked: false,
  excludedFromAi: false,
});

describe('pictures beside the entries', () => {
  it('a new user saves an entry with a photo, and it is there after a restart', async () => {
    // An empty data folder and a keyring that has never seen the app.
    world = await openWorld();
    await writeValue(world.host, 'norv.aiPrefs', { setupCompleted: true });
    const { page } = world;
    await openApp(page, world.host);
    await goInApp(page, '/new');
    await page.getByRole('textbox', { name: 'Entry title' }).fill('Harbour walk');
    await page.locator('.quenby-editor__text').click();
    await page.keyboard.type('The sea was bright.');
    await pastePng(page, 3200, 2400);
    await expect.poll(() => shownPictureWidth(page), { timeout: 15_000 }).toBe(1600);
    // The draft the screen writes at once names the stored picture, never carries it.
    await expect
      .poll(async () => (await storedList(world!.host, draftsKey))[0]?.body ?? '')
      .toMatch(refPattern);
    await page.getByRole('button', { name: 'Save Entry', exact: true }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/journal');

    // A new journal starts with its sample entries; the new one goes first.
    await expect
      .poll(async () => (await storedList(world!.host, entriesKey))[0]?.title)
      .toBe('Harbour walk');
    const [saved] = await storedList(world.host, entriesKey);
    expect(saved!.body).toMatch(
      /^<p>The sea was bright\.<\/p><img class="quenby-editor-image" src="quenby-picture:[0-9a-f]{64}" width="1600" height="1200">$/,
    );
    const pictures = await resolvedPictures(world.host, [saved!.body]);
    expect([...pictures.values()].map((value) => value?.slice(0, 23))).toEqual([
      'data:image/jpeg;base64,',
    ]);

    await world.restartHost();
    await openApp(page, world.host);
    await goInApp(page, `/entry/${saved!.id}`);
    await expect.poll(() => shownPictureWidth(page), { timeout: 15_000 }).toBe(1600);
    // The draft is gone, and with it nothing else: the sweep keeps the entry's picture.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 9000)));
    expect(await storedList(world.host, draftsKey)).toEqual([]);
    expect(await pictureKeys(world.host)).toEqual([...pictures.keys()]);
  }, 120_000);

  it('moves an inline journal out through killed starts, losing and half-moving nothing', async () => {
    world = await openWorld();
    // Twelve entries and a draft, pictures of about 300 KB inline, two entries sharing one.
    const photos = Array.from(
      { length: 11 },
      () => `data:image/jpeg;base64,${randomBytes(220_000).toString('base64')}`,
    );
    const entries = photos.map((photo, i) =>
      entry(
        `e-${i}`,
        `Day ${i}`,
        `<p>Day ${i}</p><img class="quenby-editor-image" src="${photo}" alt="Day ${i}">`,
      ),
    );
    entries.push(entry('e-again', 'Again', `<img class="quenby-editor-image" src="${photos[0]}">`));
    const draft = { ...entry('draft-1', 'Draft', `<img src="${photos[5]}">`), id: 'draft-1' };
    await writeValue(world.host, 'norv.aiPrefs', { setupCompleted: true });
    await writeValue(world.host, entriesKey, entries);
    await writeValue(world.host, draftsKey, [draft]);
    const original = new Map([...entries, draft].map((record) => [record.id, record.body]));

    /** What must hold after any kill: every body whole, inline or moved, never dangling. */
    const check = async () => {
      const stored = [
        ...(await storedList(world!.host, entriesKey)),
        ...(await storedList(world!.host, draftsKey)),
      ];
      expect(stored.map((record) => record.id).sort()).toEqual([...original.keys()].sort());
      const pictures = await resolvedPictures(
        world!.host,
        stored.map((record) => record.body),
      );
      for (const record of stored) {
        const inline = record.body.replace(
          refPattern,
          (_whole, hash: string) => pictures.get(`norv.picture.${hash}`) ?? 'missing',
        );
        expect(inline).toBe(original.get(record.id));
      }
      return stored;
    };

    const { page } = world;
    const vault = path.join(world.data.dir, 'com.wrenfield.quenby', 'vault');
    // Each start is killed a little later into its move: while pictures are being stored, as the
    // entry list is replaced, after it.
    const moves: number[] = [];
    for (const wait of [0, 300, 800, 1400, 2000, 3000]) {
      // A start that finished the move writes nothing more to kill it in.
      if ((await check()).every((record) => !record.body.includes('data:'))) break;
      const loaded = Date.now();
      void page.goto(world.host.url).catch(() => {});
      // The move has begun once the vault takes its first write of this start.
      await expect
        .poll(() => lastWrite(vault), { timeout: 30_000, interval: 10 })
        .toBeGreaterThan(loaded);
      await page.waitForTimeout(wait);
      await world.host.stop('SIGKILL');
      // The page loses its host: it must not go on in a run without the vault.
      await page.goto('about:blank');
      await world.restartHost();
      moves.push((await check()).filter((record) => !record.body.includes('data:')).length);
    }
    // The kills met the move at different points (not all before and not all after it).
    console.log(`bodies moved when killed: ${moves.join(', ')}`);
    expect(moves.length).toBeGreaterThan(2);
    await openApp(page, world.host);
    await expect
      .poll(async () => (await check()).every((record) => !record.body.includes('data:')), {
        timeout: 20_000,
      })
      .toBe(true);
    // One stored picture per distinct photo; the sweep after start removes nothing needed.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 9000)));
    await check();
    expect(await pictureKeys(world.host)).toHaveLength(11);
  }, 180_000);
});
