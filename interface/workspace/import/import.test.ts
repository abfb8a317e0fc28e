// @vitest-environment jsdom
import { strToU8, zipSync } from 'fflate';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storageKeys, sweepPictures } from '../../foundation';
import { putBackAtOnce } from '../../foundation/workspace-write';
import type { FakeHost } from '../../foundation/testing/fake-host';
import { removeShell } from '../../foundation/testing/fake-host';
import { openVault, settle } from '../../ai/data-tools/testing/workspace';
import { builtInJournals, type Entry, type Journal } from '../../journal';
import { cleanBodyHtml } from './clean-html';
import { resolveRelative } from './candidates';
import { isUnsafeZipName } from './zip-archive';
import { ImportCancelled, importMessages, ImportRefusal } from './messages';
import { planImport, type PictureSupport } from './plan';
import {
  dateFromFileName,
  frontMatterTags,
  parseFrontMatterDate,
  splitFrontMatter,
} from './text-files';
import { runImport, type WorkspaceListsNow } from './write';
import { dayOneEntries, dayOneZip, markdownZip, textFile, zipFile } from './testing/fixtures';

// The window here shows every picture kind but HEIC.
const pictures: PictureSupport = { canDecode: async (_bytes, type) => type !== 'image/heic' };

let workspace: { journals: Journal[]; entries: Entry[] };

beforeEach(() => {
  workspace = { journals: builtInJournals(), entries: [] };
});

function plan(picked: Parameters<typeof planImport>[0]) {
  return planImport(picked, { ...workspace, pictures, now: new Date(2026, 0, 10) });
}

async function importAll(picked: Parameters<typeof planImport>[0]) {
  const planned = await plan(picked);
  const outcome = await runImport(planned, {
    preparePicture: async (file) => `data:${file.type};base64,${btoa(await file.text())}`,
    current: () => workspace,
    write: async (next: WorkspaceListsNow) => {
      workspace = { journals: [...next.journals], entries: [...next.entries] };
    },
  });
  return { planned, outcome };
}

describe('Day One export', () => {
  it('previews entries, journal, topics, pictures and what it leaves out, writing nothing', async () => {
    const { preview } = await plan([dayOneZip()]);
    expect(preview.entryCount).toBe(2);
    expect(preview.dateRange).toEqual({
      from: '2024-03-05T08:30:00.000Z',
      to: '2024-03-07T20:00:00.000Z',
    });
    expect(preview.journals).toEqual([
      expect.objectContaining({ name: 'Travel', isNew: true, entryCount: 2 }),
    ]);
    expect(preview.topics.map(({ id, isNew }) => [id, isNew])).toEqual([
      ['nature', true],
      ['walks', true],
      ['starred', true],
      ['work', false],
    ]);
    expect(preview.pictureCount).toBe(1);
    expect(preview.skips).toEqual({
      undecodablePicture: 1,
      unsupportedAttachment: 1,
      emptyEntry: 1,
    });
    expect(preview.samples[0]).toMatchObject({ title: 'Morning by the river', pictureCount: 1 });
    expect(workspace.entries).toEqual([]);
  });

  it('maps title, body, dates, tags and photos, and a second import adds nothing', async () => {
    const { outcome } = await importAll([dayOneZip()]);
    expect(outcome).toMatchObject({ added: 2, journalsCreated: 1, pictures: 1 });
    const travel = workspace.journals.find((journal) => journal.name === 'Travel')!;
    const [later, earlier] = workspace.entries;
    expect(earlier).toMatchObject({
      title: 'Morning by the river',
      date: '2024-03-05T08:30:00.000Z',
      createdAt: '2024-03-05T08:30:00.000Z',
      updatedAt: '2024-03-06T09:00:00.000Z',
      topicIds: ['nature', 'walks', 'starred'],
      journalId: travel.id,
    });
    expect(earlier!.body).toBe(
      '<p>The light came through the trees.</p>' +
        `<img class="quenby-editor-image" src="data:image/jpeg;base64,${btoa('picture:aa11')}">` +
        '<p>A heron stood still.</p>',
    );
    expect(later).toMatchObject({
      title: '',
      body: '<p>No heading here, just a line.<br>And a second one.</p>',
    });

    const again = await importAll([dayOneZip()]);
    expect(again.planned.preview).toMatchObject({ entryCount: 0, alreadyHere: 2 });
    expect(again.outcome.added).toBe(0);
    expect(workspace.entries).toHaveLength(2);
    expect(workspace.journals.filter((journal) => journal.name === 'Travel')).toHaveLength(1);
  });

  it('files into a journal of the same name instead of making another, and merges by creation time', async () => {
    const mine: Entry = {
      id: 'e-mine',
      date: '2024-03-06T12:00:00.000Z',
      title: 'Mine',
      body: '',
      moodIds: [],
      topicIds: [],
      journalId: 'everyday',
      createdAt: '2024-03-06T12:00:00.000Z',
      updatedAt: '2024-03-06T12:00:00.000Z',
      private: true,
      locked: false,
      excludedFromAi: false,
    };
    workspace.entries = [mine];
    await importAll([dayOneZip(dayOneEntries, 'everyday')]);
    expect(workspace.journals).toHaveLength(2);
    expect(workspace.entries.map((entry) => entry.title)).toEqual([
      '',
      'Mine',
      'Morning by the river',
    ]);
    expect(workspace.entries.every((entry) => entry.journalId === 'everyday')).toBe(true);
    expect(workspace.entries[1]).toBe(mine);
  });
});

describe('Markdown folders', () => {
  it('takes dates, titles, tags and pictures by the rules, and counts what it skips', async () => {
    const { outcome } = await importAll([markdownZip()]);
    expect(outcome.added).toBe(3);
    const byTitle = new Map(workspace.entries.map((entry) => [entry.title, entry]));
    expect(byTitle.get('A long walk')).toMatchObject({
      date: new Date(2023, 10, 4).toISOString(),
      topicIds: ['walks', 'family'],
    });
    expect(byTitle.get('A long walk')!.body).toContain(
      `src="data:image/png;base64,${btoa('picture:view')}"`,
    );
    expect(byTitle.get('Christmas Eve')).toMatchObject({
      date: new Date(2023, 11, 24).toISOString(),
      body: '<p>Quiet evening.</p>',
    });
    expect(byTitle.get('ideas')).toMatchObject({
      date: new Date(2024, 0, 2).toISOString(),
      body: '<p>Loose ideas<br>without a date</p>',
    });
  });

  it('lists missing pictures, empty files and files of other kinds', async () => {
    const { preview } = await plan([markdownZip()]);
    expect(preview.skips).toEqual({ missingPicture: 1, emptyEntry: 1, unsupportedFile: 1 });
    expect(preview.pictureCount).toBe(1);
  });

  it('adds a changed file again but not the same file twice', async () => {
    await importAll([textFile('note.md', 'one')]);
    await importAll([textFile('note.md', 'one'), textFile('other.md', 'one')]);
    expect(workspace.entries).toHaveLength(2);
    await importAll([textFile('note.md', 'one, edited')]);
    expect(workspace.entries).toHaveLength(3);
  });
});

describe('rules', () => {
  it.each([
    ['2024-03-05', new Date(2024, 2, 5)],
    ['2024-03-05 14:30', new Date(2024, 2, 5, 14, 30)],
    ['2024-03-05T14:30:00Z', new Date(Date.UTC(2024, 2, 5, 14, 30))],
    ['2024-02-30', null],
    ['yesterday', null],
    [20240305, null],
  ])('front-matter date %j', (value, expected) => {
    expect(parseFrontMatterDate(value)).toEqual(expected);
  });

  it.each([
    ['2024-03-05.md', new Date(2024, 2, 5)],
    ['walk 2021-12-31 evening.md', new Date(2021, 11, 31)],
    ['2024-13-01 then 2024-01-09.md', new Date(2024, 0, 9)],
    ['120240305.md', null],
    ['notes.md', null],
  ])('file-name date %s', (name, expected) => {
    expect(dateFromFileName(name)).toEqual(expected);
  });

  it.each([
    [
      ['a', ' #b ', 3],
      ['a', 'b', '3'],
    ],
    ['one, two words', ['one', 'two words']],
    ['#one #two', ['one', 'two']],
    [{ not: 'tags' }, []],
  ])('tags %j', (value, expected) => {
    expect(frontMatterTags(value)).toEqual(expected);
  });

  it.each([
    ['---\ntitle: T\n---\n# H\nbody', { title: 'T', heading: true }],
    ['# H\n\nbody', { title: 'H', heading: false }],
    ['body only', { title: 'page', heading: false }],
    ['---\ntitle: [unclosed\n---\nbody', { title: 'page', heading: false }],
  ])('title of %j', async (text, { title, heading }) => {
    const { preview } = await plan([textFile('page.md', text)]);
    expect(preview.samples[0]!.title).toBe(title);
    expect(preview.samples[0]!.excerpt.includes('H')).toBe(heading);
  });

  it('keeps unreadable front matter in the text', () => {
    expect(splitFrontMatter('---\na: [\n---\nbody').matter).toBeNull();
  });

  it.each([
    ['a/b.md', 'img.png', 'a/img.png'],
    ['a/b.md', '../img%20one.png', 'img one.png'],
    ['b.md', '../../etc/passwd', null],
    ['b.md', 'https://example.com/x.png', null],
    ['b.md', '/abs.png', null],
  ])('picture link from %s to %s', (from, link, expected) => {
    expect(resolveRelative(from.slice(0, from.lastIndexOf('/') + 1), link)).toBe(expected);
  });

  it.each([
    ['../x.md', true],
    ['a/../../x.md', true],
    ['/etc/x.md', true],
    ['C:\\x.md', true],
    ['a/..b.md', false],
    ['notes/x.md', false],
  ])('zip name %s unsafe: %s', (name, unsafe) => {
    expect(isUnsafeZipName(name)).toBe(unsafe);
  });
});

describe('cleaning imported HTML', () => {
  it.each([
    ['<p>a<script>alert(1)</script><b onclick="x">b</b></p>', '<p>a<strong>b</strong></p>'],
    [
      '<p><a href="javascript:alert(1)">x</a> <a href="https://q.example">y</a></p>',
      '<p>x <a target="_blank" rel="noopener noreferrer nofollow" href="https://q.example">y</a></p>',
    ],
    [
      '<p>before<img src="data:image/png;base64,AA" alt="a">after</p>',
      '<p>before</p><img class="quenby-editor-image" src="data:image/png;base64,AA" alt="a"><p>after</p>',
    ],
    ['<p><img src="https://tracker.example/p.gif"></p>', ''],
    [
      '<table><tr><th>a</th><th>b</th></tr><tr><td>1</td><td>2</td></tr></table>',
      '<p>a · b</p><p>1 · 2</p>',
    ],
    ['<pre><code class="language-js">x &lt; y</code></pre>', '<pre><code>x &lt; y</code></pre>'],
    [
      '<div style="color:red">loose <em>text</em></div><h2 id="x">Head</h2>',
      '<p>loose <em>text</em></p><h2>Head</h2>',
    ],
    [
      '<ol start="3"><li>three</li></ol><ul><li><p>a</p><ul><li>b</li></ul></li></ul>',
      '<ol start="3"><li><p>three</p></li></ol><ul><li><p>a</p><ul><li><p>b</p></li></ul></li></ul>',
    ],
  ])('%s', (html, expected) => {
    expect(cleanBodyHtml(html)).toBe(expected);
  });
});

describe('refused input writes nothing', () => {
  // A stored zip whose directory claims a size; the limit is checked before anything unpacks.
  function zipClaiming(size: number) {
    const bytes = zipSync({ 'a.md': [strToU8('hi'), { level: 0 }] });
    const view = new DataView(bytes.buffer);
    const central = bytes.findLastIndex(
      (_b, at) => at + 4 <= bytes.length && view.getUint32(at, true) === 0x02014b50,
    );
    view.setUint32(central + 24, size, true);
    return { file: new File([bytes], 'big.zip') };
  }

  // One real file whose directory record is repeated, closed by a zip64 end record (the
  // classic one counts only to 65,535): a crowded zip made in a moment.
  function zipOfCount(count: number) {
    const one = zipSync({ 'a.md': [strToU8(''), { level: 0 }] });
    const end = new DataView(one.buffer, one.length - 22);
    const centralSize = end.getUint32(12, true);
    const centralAt = end.getUint32(16, true);
    const record = one.subarray(centralAt, centralAt + centralSize);
    const directoryEnd = centralAt + centralSize * count;
    const bytes = new Uint8Array(directoryEnd + 56 + 20 + 22);
    bytes.set(one.subarray(0, centralAt));
    for (let at = 0; at < count; at += 1) bytes.set(record, centralAt + at * centralSize);
    const tail = new DataView(bytes.buffer, directoryEnd);
    tail.setUint32(0, 0x06064b50, true);
    tail.setBigUint64(4, 44n, true);
    tail.setBigUint64(24, BigInt(count), true);
    tail.setBigUint64(32, BigInt(count), true);
    tail.setBigUint64(40, BigInt(centralSize * count), true);
    tail.setBigUint64(48, BigInt(centralAt), true);
    tail.setUint32(56, 0x07064b50, true);
    tail.setBigUint64(64, BigInt(directoryEnd), true);
    tail.setUint32(72, 1, true);
    tail.setUint32(76, 0x06054b50, true);
    tail.setUint16(84, 0xffff, true);
    tail.setUint16(86, 0xffff, true);
    tail.setUint32(88, 0xffffffff, true);
    tail.setUint32(92, 0xffffffff, true);
    return { file: new File([bytes], 'crowded.zip') };
  }

  it.each([
    [
      'a file of no known kind',
      () => [textFile('report.pdf', '%PDF')],
      'Quenby cannot import report.pdf',
    ],
    [
      'malformed JSON',
      () => [textFile('Journal.json', '{"entries": [')],
      /^Journal\.json is not valid JSON: .+/,
    ],
    [
      'JSON that is no Day One export',
      () => [textFile('x.json', '{"items": []}')],
      'x.json is not a Day One export',
    ],
    [
      'a zip over 2 GB unpacked',
      () => [zipClaiming(0xfffffff0)],
      'big.zip unpacks to more than 2 GB',
    ],
    [
      'a zip of over 100,000 files',
      () => [zipOfCount(100_001)],
      'crowded.zip holds more than 100,000 files',
    ],
    [
      'a file that is no zip',
      () => [textFile('broken.zip', 'PK nope')],
      'broken.zip is not a zip file',
    ],
  ])('%s', async (_name, picked, message) => {
    const failure = plan(picked()).catch((error: unknown) => error);
    const error = await failure;
    expect(error).toBeInstanceOf(ImportRefusal);
    expect((error as Error).message).toMatch(message);
    expect(workspace.entries).toEqual([]);
  });

  it('ignores zip names that leave the zip, and imports the rest', async () => {
    const { preview } = await plan([
      zipFile('odd.zip', { '../escape.md': 'x', '/abs.md': 'y', 'fine.md': '# Fine' }),
    ]);
    expect(preview).toMatchObject({ entryCount: 1, skips: { unsafeName: 2 } });
  });
});

describe('the write', () => {
  afterEach(() => removeShell());

  const asJpeg = async (file: File) => `data:image/jpeg;base64,${btoa(await file.text())}`;
  const storedPictures = (host: FakeHost) =>
    [...host.vault.keys()].filter((key) => key.startsWith('norv.picture.'));
  const listWrites = (host: FakeHost) =>
    host.calls.filter(
      ({ command, args }) =>
        command === 'quenby_write_storage_value' &&
        (args.key === storageKeys.entries || args.key === storageKeys.journals),
    );

  it('stores each picture apart and writes the bodies naming it only once the vault holds it', async () => {
    const host = await openVault({ [storageKeys.journals]: '[]', [storageKeys.entries]: '[]' });
    const planned = await planImport([dayOneZip()], { ...workspace, pictures });
    host.hold = true;
    const outcome = runImport(planned, { preparePicture: asJpeg, current: () => workspace });
    await vi.waitFor(() => expect(host.held).toHaveLength(1));
    await settle();
    expect(listWrites(host)).toEqual([]);
    host.hold = false;
    await host.release();
    expect(await outcome).toMatchObject({ added: 2, pictures: 1 });

    const stored = JSON.parse(host.vault.get(storageKeys.entries)!) as Entry[];
    expect(stored.map((entry) => entry.title)).toEqual(['', 'Morning by the river']);
    expect(JSON.parse(host.vault.get(storageKeys.journals)!)).toHaveLength(3);
    const [key] = storedPictures(host);
    expect(host.vault.get(key!)).toBe(await asJpeg(new File(['picture:aa11'], 'aa11.jpeg')));
    expect(stored[1]!.body).toContain(`src="quenby-picture:${key!.slice('norv.picture.'.length)}"`);
    expect(host.vault.get(storageKeys.entries)).not.toContain('data:image');
  });

  it('stops with nothing written when the vault refuses a picture, or the import is cancelled, and leaves no picture behind', async () => {
    const host = await openVault({ [storageKeys.journals]: '[]', [storageKeys.entries]: '[]' });
    const planned = await planImport([dayOneZip()], { ...workspace, pictures });
    host.failWhen = (command, args) =>
      command === 'quenby_write_storage_value' && String(args.key).startsWith('norv.picture.')
        ? 'Quenby could not save that local vault value.'
        : undefined;
    await expect(
      runImport(planned, { preparePicture: asJpeg, current: () => workspace }),
    ).rejects.toThrow(importMessages.notSaved);
    host.failWhen = null;

    // Cancelled once its picture is stored, before the write.
    let asked = 0;
    await expect(
      runImport(planned, {
        preparePicture: asJpeg,
        current: () => workspace,
        cancelled: () => (asked += 1) > 2,
      }),
    ).rejects.toBeInstanceOf(ImportCancelled);
    expect(storedPictures(host)).toHaveLength(1);
    expect(listWrites(host)).toEqual([]);
    expect(await sweepPictures()).toBe(1);
    expect(storedPictures(host)).toEqual([]);
  });

  it('puts the old lists back and says so when the vault refuses one of them', async () => {
    const before = { journals: JSON.stringify(workspace.journals), entries: '[{"id":"e-old"}]' };
    const host = await openVault({
      [storageKeys.journals]: before.journals,
      [storageKeys.entries]: before.entries,
    });
    let refused = false;
    host.failWhen = (command, args) => {
      if (command !== 'quenby_write_storage_value' || args.key !== storageKeys.entries) return;
      if (refused) return undefined;
      refused = true;
      return 'Quenby could not save that yet.';
    };
    const planned = await planImport([dayOneZip()], { ...workspace, pictures });
    await expect(
      runImport(planned, { preparePicture: async () => null, current: () => workspace }),
    ).rejects.toThrow(putBackAtOnce);
    await settle();
    expect(host.vault.get(storageKeys.journals)).toBe(before.journals);
    expect(host.vault.get(storageKeys.entries)).toBe(before.entries);
  });
});
