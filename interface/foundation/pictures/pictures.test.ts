import fc from 'fast-check';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge } from '../bridge';
import { storageKeys } from '../storage-keys';
import { readStoredText, whenStored, writeStoredText } from '../storage';
import { FakeHost, removeShell, settle } from '../testing/fake-host';
import {
  cachedPicture,
  cancelPictureWarm,
  forgetCachedPictures,
  loadPicture,
  warmPicturesSoon,
  warmRestMs,
} from './picture-cache';
import { holdPictures, releasePictures, resetPictureHoldsForTests } from './picture-holds';
import { keepPicture, pictureHash } from './picture-intake';
import { movePicturesApart } from './picture-migration';
import {
  hashOfRef,
  imageSourcesIn,
  isInlinePicture,
  pictureHashesIn,
  pictureKeyPrefix,
  replaceImageSources,
} from './picture-refs';
import { sweepPictures } from './picture-sweep';
import { withPicturesApart, withPicturesInline } from './picture-bodies';

const photo = (seed: string) => `data:image/jpeg;base64,${btoa(`photo ${seed}`.padEnd(48, '.'))}`;
const body = (src: string, alt = 'Harbour') => `<p>Dusk</p><img src="${src}" alt="${alt}">`;

let host: FakeHost;

async function open(initial: Record<string, string> = {}) {
  host = new FakeHost();
  for (const [key, text] of Object.entries(initial)) host.vault.set(key, text);
  host.install();
  await buildBridge();
  await settle();
}

const storedPictures = () =>
  [...host.vault.keys()].filter((key) => key.startsWith(pictureKeyPrefix));

beforeEach(() => {
  localStorage.clear();
  forgetCachedPictures();
  resetPictureHoldsForTests();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  removeShell();
  vi.restoreAllMocks();
});

describe('picture sources in bodies', () => {
  it.each([
    ['double quotes', `<img class="x" src="SRC" alt="a">`],
    ['single quotes', `<img src='SRC' alt='a'>`],
    ['inside a JSON text', JSON.stringify([{ body: `<img src="SRC" alt="a">` }])],
  ])('are found and replaced with %s', (_name, template) => {
    const inline = photo('a');
    const text = template.replace('SRC', inline);
    expect(imageSourcesIn(text)).toEqual([inline]);
    const replaced = replaceImageSources(text, new Map([[inline, 'quenby-picture:ref']]));
    expect(replaced).toBe(template.replace('SRC', 'quenby-picture:ref'));
  });

  it('leaves text that only looks like a picture alone', () => {
    const inline = photo('a');
    const text = `<p>src="${inline}"</p><p>&lt;img src="${inline}"&gt;</p>`;
    expect(imageSourcesIn(text)).toEqual([]);
    expect(isInlinePicture('data:image/svg+xml,<svg onload=x>')).toBe(false);
    expect(isInlinePicture('data:text/html;base64,AAAA')).toBe(false);
    expect(hashOfRef('quenby-picture:../norv.entries.v1')).toBeNull();
  });
});

describe('taking a picture in', () => {
  it('stores it once under the SHA-256 of its bytes, and only then hands back its reference', async () => {
    await open();
    host.hold = true;
    let src: string | null = null;
    void keepPicture(photo('a')).then((kept) => (src = kept));
    await vi.waitFor(() => expect(host.held).toHaveLength(1));
    await settle();
    // The body may not name the picture before the vault confirmed it.
    expect(src).toBeNull();
    await host.release();
    const hash = await pictureHash(photo('a'));
    expect(hash).toMatch(/^[0-9a-f]{64}$/);
    expect(src).toBe(`quenby-picture:${hash}`);
    expect(host.vault.get(`norv.picture.${hash}`)).toBe(photo('a'));
    host.hold = false;
    expect(await keepPicture(photo('a'))).toBe(src);
    expect(storedPictures()).toHaveLength(1);
  });

  it('keeps the picture inline when the vault refuses it or no vault is open', async () => {
    await open();
    host.failures.set(
      'quenby_write_storage_value',
      'Quenby could not save that local vault value.',
    );
    expect(await keepPicture(photo('a'))).toBe(photo('a'));
    removeShell();
    expect(await keepPicture(photo('b'))).toBe(photo('b'));
  });

  it('reads a stored picture on demand, and a missing one as null', async () => {
    await open();
    const ref = await keepPicture(photo('a'), false);
    const hash = hashOfRef(ref) ?? '';
    const reads = () => host.calls.filter((c) => c.command === 'quenby_read_storage_values');
    const before = reads().length;
    const [first, again] = await Promise.all([loadPicture(hash), loadPicture(hash)]);
    expect([first, again]).toEqual([photo('a'), photo('a')]);
    expect(await loadPicture(hash)).toBe(photo('a'));
    expect(reads().length - before).toBe(1);
    expect(await loadPicture('0'.repeat(64))).toBeNull();
  });
});

describe('reading pictures ahead', () => {
  it('reads the first two pictures of an entry the pointer rests on, and nothing in passing', async () => {
    await open();
    const refs = await Promise.all(['a', 'b', 'c'].map((seed) => keepPicture(photo(seed), false)));
    const hashes = refs.map((ref) => hashOfRef(ref) ?? '');
    const entryBody = refs.map((ref) => `<p>Day</p><img src="${ref}">`).join('');
    const reads = () => host.calls.filter((c) => c.command === 'quenby_read_storage_values');
    const before = reads().length;
    vi.useFakeTimers();
    try {
      // Passing over: the pointer leaves before it rests.
      warmPicturesSoon(entryBody);
      vi.advanceTimersByTime(warmRestMs - 1);
      cancelPictureWarm();
      warmPicturesSoon('<p>No pictures here</p>');
      vi.advanceTimersByTime(warmRestMs * 2);
      expect(reads().length).toBe(before);
      // Resting on it.
      warmPicturesSoon(entryBody);
      vi.advanceTimersByTime(warmRestMs);
    } finally {
      vi.useRealTimers();
    }
    await settle();
    expect(reads().length).toBe(before + 1);
    expect(hashes.map((hash) => cachedPicture(hash) ?? null)).toEqual([
      photo('a'),
      photo('b'),
      null,
    ]);
  });
});

describe('moving inline pictures out at start', () => {
  const stored = (key: string) =>
    JSON.parse(host.vault.get(key) ?? 'null') as Array<{ body: string }>;

  it('moves every inline picture of entries and drafts, each stored before its body', async () => {
    const entries = [
      { id: 'e-1', body: body(photo('a')) },
      { id: 'e-2', body: body(photo('a'), 'Again') + body(photo('b')) },
      { id: 'e-3', body: '<p>No pictures</p>' },
    ];
    const drafts = [{ id: 'draft-1', body: body(photo('c')) }];
    await open({
      [storageKeys.entries]: JSON.stringify(entries),
      [storageKeys.entryDrafts]: JSON.stringify(drafts),
    });
    const order: string[] = [];
    host.failWhen = (command, args) => {
      if (command === 'quenby_write_storage_value') order.push(String(args.key));
      return undefined;
    };
    await movePicturesApart();
    const [a, b, c] = await Promise.all(['a', 'b', 'c'].map((seed) => pictureHash(photo(seed))));
    expect(stored(storageKeys.entries).map((entry) => entry.body)).toEqual([
      body(`quenby-picture:${a}`),
      body(`quenby-picture:${a}`, 'Again') + body(`quenby-picture:${b}`),
      '<p>No pictures</p>',
    ]);
    expect(stored(storageKeys.entryDrafts)[0]?.body).toBe(body(`quenby-picture:${c}`));
    expect(storedPictures()).toHaveLength(3);
    expect(order.indexOf(storageKeys.entries)).toBeGreaterThan(order.indexOf(`norv.picture.${b}`));
    expect(order.indexOf(storageKeys.entries)).toBeGreaterThan(order.indexOf(`norv.picture.${a}`));
  });

  it('leaves a picture the vault refused inline, and finishes on the next start', async () => {
    const entries = [{ id: 'e-1', body: body(photo('a')) + body(photo('b')) }];
    await open({ [storageKeys.entries]: JSON.stringify(entries) });
    const b = await pictureHash(photo('b'));
    host.failWhen = (command, args) =>
      command === 'quenby_write_storage_value' && args.key === `norv.picture.${b}`
        ? 'Quenby could not save that local vault value.'
        : undefined;
    await movePicturesApart();
    const half = stored(storageKeys.entries)[0]?.body ?? '';
    expect(half).toContain(photo('b'));
    expect(half).not.toContain(photo('a'));
    host.failWhen = null;
    removeShell();
    await open(Object.fromEntries(host.vault));
    await movePicturesApart();
    expect(pictureHashesIn(host.vault.get(storageKeys.entries) ?? '').size).toBe(2);
    expect(host.vault.get(storageKeys.entries)).not.toContain('data:image/');
  });
});

describe('files carry pictures inline', () => {
  it('puts stored pictures back inline and takes them out again unchanged', async () => {
    await open();
    const records = [
      { id: 'e-1', body: body(photo('a')) },
      { id: 'e-2', body: `<p>Plain</p>` },
    ];
    const apart = (await withPicturesApart(records, {})) as typeof records;
    expect(apart[0]?.body).toMatch(/quenby-picture:[0-9a-f]{64}/);
    expect(apart[1]).toBe(records[1]);
    forgetCachedPictures();
    expect(await withPicturesInline(apart)).toEqual(records);
  });
});

// The sweep against everything that can happen to bodies: no stored or held picture is ever
// removed, and a picture nothing refers to any more is gone after the next sweep.
describe('the sweep', () => {
  type Step =
    | { kind: 'insert'; seed: number }
    | { kind: 'edit'; seed: number }
    | { kind: 'draft' }
    | { kind: 'save' }
    | { kind: 'delete' }
    | { kind: 'restore'; seeds: number[] }
    | { kind: 'close' }
    | { kind: 'sweep' };

  const step: fc.Arbitrary<Step> = fc.oneof(
    fc.record({ kind: fc.constant('insert' as const), seed: fc.nat(5) }),
    fc.record({ kind: fc.constant('edit' as const), seed: fc.nat(5) }),
    fc.constant({ kind: 'draft' as const }),
    fc.constant({ kind: 'save' as const }),
    fc.constant({ kind: 'delete' as const }),
    fc.record({
      kind: fc.constant('restore' as const),
      seeds: fc.array(fc.nat(5), { maxLength: 3 }),
    }),
    fc.constant({ kind: 'close' as const }),
    fc.constant({ kind: 'sweep' as const }),
  );

  it('never removes a picture a body or an open editor refers to, and leaves none behind', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 16 }), async (steps) => {
        localStorage.clear();
        resetPictureHoldsForTests();
        await open();
        // One editor (as on the new-entry screen), the stored entry list and draft list.
        let editor = {};
        let editing = '';
        let entries: string[] = [];
        let drafts: string[] = [];
        const write = () => {
          writeStoredText(storageKeys.entries, JSON.stringify(entries.map((b) => ({ body: b }))));
          writeStoredText(
            storageKeys.entryDrafts,
            JSON.stringify(drafts.map((b) => ({ body: b }))),
          );
        };
        for (const s of steps) {
          if (s.kind === 'insert') {
            editing += body(await keepPicture(photo(String(s.seed))));
            holdPictures(editor, pictureHashesIn(editing));
          } else if (s.kind === 'edit') {
            editing = `${editing.replace(/<img[^>]*>/, '')}<p>${s.seed}</p>`;
          } else if (s.kind === 'draft') {
            drafts = [editing];
            write();
          } else if (s.kind === 'save') {
            entries = [editing, ...entries];
            drafts = [];
            write();
          } else if (s.kind === 'delete') {
            entries = entries.slice(1);
            write();
          } else if (s.kind === 'restore') {
            const holder = {};
            const file = s.seeds.map((seed) => ({ body: body(photo(String(seed))) }));
            const restored = (await withPicturesApart(file, holder)) as typeof file;
            entries = restored.map((record) => record.body);
            drafts = [];
            write();
            releasePictures(holder);
          } else if (s.kind === 'close') {
            releasePictures(editor);
            editor = {};
            editing = '';
          } else {
            await sweepPictures();
          }
          // Every body the app could show names a picture the vault holds.
          for (const hash of pictureHashesIn([editing, ...entries, ...drafts].join(''))) {
            expect(host.vault.has(`norv.picture.${hash}`)).toBe(true);
          }
        }
        releasePictures(editor);
        await whenStored(storageKeys.entries);
        await sweepPictures();
        const left = new Set(storedPictures().map((key) => key.slice(pictureKeyPrefix.length)));
        const referenced = pictureHashesIn(readStoredText(storageKeys.entries) ?? '');
        pictureHashesIn(readStoredText(storageKeys.entryDrafts) ?? '', referenced);
        expect(left).toEqual(referenced);
        removeShell();
      }),
      { numRuns: 60 },
    );
  });

  it('keeps a picture that a body written but not yet confirmed refers to', async () => {
    await open();
    const ref = await keepPicture(photo('a'));
    resetPictureHoldsForTests();
    host.hold = true;
    writeStoredText(storageKeys.entries, JSON.stringify([{ body: body(ref) }]));
    const sweep = sweepPictures();
    await host.release('Quenby could not save that local vault value.'); // the entry list
    await host.release(); // the list of stored pictures
    await sweep;
    // The write failed: its shadow still names the picture and is written again at next start.
    expect(storedPictures()).toHaveLength(1);
  });
});
