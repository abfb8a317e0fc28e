import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge } from './bridge';
import { sweepPictures } from './pictures';
import { resetPictureHoldsForTests } from './pictures/picture-holds';
import { readStoredText } from './storage';
import { shadowMarkerKey } from './storage-keys';
import { FakeHost, removeShell, settle } from './testing/fake-host';
import {
  nothingChanged,
  putBackAtNextStart,
  putBackAtOnce,
  putBackOffer,
  putBackWorkspace,
  resetWorkspaceWritesForTests,
  workspaceWritesKey,
  writeWorkspace,
  type WorkspaceWrite,
} from './workspace-write';

const entries = 'norv.entries.v1';
const chats = 'norv.ai.chatSessions.v1';
const theme = 'norv.theme';
// A value outside the start-up read, as picture values are.
const picture = 'norv.picture.3f2a';
const refusal = 'Quenby could not save that local vault value.';

let host: FakeHost;

async function start() {
  host.install();
  await buildBridge();
  await settle();
}

/** The vault as the host holds it, without the records and copies of workspace changes. */
function workspace(): Record<string, string> {
  return Object.fromEntries(
    [...host.vault].filter(
      ([key]) => key !== workspaceWritesKey && !key.startsWith('norv.workspaceCopy.'),
    ),
  );
}

const bookkeeping = () =>
  [...host.vault.keys()].filter(
    (key) => key === workspaceWritesKey || key.startsWith('norv.workspaceCopy.'),
  );

const before = { [entries]: '["old entry"]', [chats]: '["old chat"]', [theme]: 'light' };
const restore: WorkspaceWrite[] = [
  { key: entries, text: '["new entry"]' },
  { key: chats, text: '["new chat"]' },
  { key: picture, text: 'new picture' },
  { key: theme, text: null },
];
const after = { [entries]: '["new entry"]', [chats]: '["new chat"]', [picture]: 'new picture' };

beforeEach(() => {
  localStorage.clear();
  resetWorkspaceWritesForTests();
  resetPictureHoldsForTests();
  host = new FakeHost();
  for (const [key, text] of Object.entries(before)) host.vault.set(key, text);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  removeShell();
  vi.restoreAllMocks();
});

describe('a workspace change', () => {
  it('replaces every value, keeps the old workspace to put back, and puts it back whole', async () => {
    await start();
    const id = await writeWorkspace(restore, 'restore');
    expect(workspace()).toEqual(after);
    expect(readStoredText(theme)).toBeNull();
    expect(putBackOffer()).toMatchObject({ id, kind: 'restore' });

    // It survives a restart, and the copies are sealed vault values like any other.
    await start();
    expect(putBackOffer()?.id).toBe(id);
    await putBackWorkspace(id);
    expect(workspace()).toEqual(before);
    expect(readStoredText(entries)).toBe('["old entry"]');
    expect(readStoredText(theme)).toBe('light');
    expect(putBackOffer()).toBeNull();
    await settle();
    expect(bookkeeping()).toEqual([]);
  });

  it('lets the copy go after 30 days, and only the newest change can be put back', async () => {
    await start();
    await writeWorkspace(restore, 'restore');
    const second = await writeWorkspace([{ key: entries, text: '["newer"]' }], 'import');
    await settle();
    expect(putBackOffer()?.id).toBe(second);
    expect(bookkeeping()).toHaveLength(2);

    vi.useFakeTimers({ toFake: ['Date'], now: Date.now() + 31 * 24 * 60 * 60 * 1000 });
    await start();
    vi.useRealTimers();
    await settle();
    expect(putBackOffer()).toBeNull();
    expect(bookkeeping()).toEqual([]);
    expect(host.vault.get(entries)).toBe('["newer"]');
  });

  it.each([
    { name: 'the record', refuse: workspaceWritesKey, outcome: nothingChanged },
    { name: 'a copy', refuse: 'norv.workspaceCopy.', outcome: nothingChanged },
    { name: 'the third value', refuse: picture, outcome: putBackAtOnce },
  ])('refused at $name: nothing of the change stays', async ({ refuse, outcome }) => {
    await start();
    let refused = false;
    host.failWhen = (command, args) => {
      if (refused || command !== 'quenby_write_storage_value') return undefined;
      if (!String(args.key).startsWith(refuse)) return undefined;
      refused = true;
      return refusal;
    };
    await expect(writeWorkspace(restore, 'restore')).rejects.toThrow(`${refusal} ${outcome}`);
    expect(workspace()).toEqual(before);
    expect([entries, chats, theme].map(readStoredText)).toEqual([
      '["old entry"]',
      '["old chat"]',
      'light',
    ]);
    expect(putBackOffer()).toBeNull();
    await settle();
    expect(bookkeeping()).toEqual([]);
  });

  it('dies part way: the next start puts the old workspace back before anything reads it', async () => {
    await start();
    host.failWhen = (command, args) => {
      if (command === 'quenby_write_storage_value' && args.key === chats) host.hold = true;
      return undefined;
    };
    void writeWorkspace(restore, 'restore');
    await vi.waitFor(() => expect(host.held.length).toBeGreaterThan(0));
    // The program ends here: the vault holds part of the change and the page its newer shadows.
    expect(host.vault.get(entries)).toBe('["new entry"]');
    expect(localStorage.getItem(shadowMarkerKey(chats))).toBe('1');
    host.failWhen = null;
    host.hold = false;
    host.held.length = 0;

    await start();
    expect(workspace()).toEqual(before);
    expect([entries, chats, theme].map(readStoredText)).toEqual([
      '["old entry"]',
      '["old chat"]',
      'light',
    ]);
    expect(localStorage.getItem(shadowMarkerKey(chats))).toBeNull();
    await settle();
    expect(bookkeeping()).toEqual([]);
  });

  it('gives up when the vault does not answer in time, and says the next start puts it back', async () => {
    await start();
    host.failWhen = (command, args) => {
      if (command === 'quenby_write_storage_value' && args.key === chats) host.hold = true;
      return undefined;
    };
    await expect(writeWorkspace(restore, 'restore', { limitMs: 50 })).rejects.toThrow(
      `Quenby did not hear back from the local vault in time. ${putBackAtNextStart}`,
    );
    expect(putBackOffer()).toBeNull();
  });
});

describe('a workspace change with pictures', () => {
  const hash = (digit: string) => digit.repeat(64);
  const key = (digit: string) => `norv.picture.${hash(digit)}`;
  const body = (digit: string) => `["<img src=\\"quenby-picture:${hash(digit)}\\">"]`;
  // The old workspace refers to picture a; the file brings b (new) and a copy of c (held).
  const pictures = () => [...host.vault.keys()].filter((k) => k.startsWith('norv.picture.')).sort();
  const restoreWithPictures: WorkspaceWrite[] = [
    { key: key('b'), text: 'data:image/png;base64,Yg==' },
    { key: key('c'), text: 'data:image/png;base64,Yw==' },
    { key: entries, text: body('b') },
    { key: chats, text: '["new chat"]' },
  ];

  beforeEach(() => {
    host.vault.set(entries, body('a'));
    host.vault.set(key('a'), 'data:image/png;base64,YQ==');
    host.vault.set(key('c'), 'data:image/png;base64,Yw==');
  });

  it('never loses a picture the workspace from before refers to, and puts it back whole', async () => {
    await start();
    const id = await writeWorkspace(restoreWithPictures, 'restore');
    // A picture the vault held already is the same picture: neither copied nor written again.
    expect(host.writes().filter((write) => write.startsWith(key('c')))).toEqual([]);
    // Nothing stored refers to a or c now, but the copy still needs a: the sweep keeps it, through
    // a restart too.
    await start();
    expect(await sweepPictures()).toBe(1);
    expect(pictures()).toEqual([key('a'), key('b')]);

    await putBackWorkspace(id);
    expect(host.vault.get(entries)).toBe(body('a'));
    await settle();
    expect(await sweepPictures()).toBe(1);
    expect(pictures()).toEqual([key('a')]);
  });

  it.each([
    { name: 'refused at a body', refuse: entries },
    { name: 'refused at the new picture', refuse: key('b') },
  ])('$name: the new picture goes, the old workspace stays whole', async ({ refuse }) => {
    await start();
    let refused = false;
    host.failWhen = (command, args) => {
      if (refused || command !== 'quenby_write_storage_value' || args.key !== refuse) return;
      refused = true;
      return refusal;
    };
    await expect(writeWorkspace(restoreWithPictures, 'restore')).rejects.toThrow(putBackAtOnce);
    expect(host.vault.get(entries)).toBe(body('a'));
    expect(pictures()).toEqual([key('a'), key('c')]);
  });

  it('dies after the new picture: the next start removes it with the rest of the change', async () => {
    await start();
    host.failWhen = (command, args) => {
      if (command === 'quenby_write_storage_value' && args.key === entries) host.hold = true;
      return undefined;
    };
    void writeWorkspace(restoreWithPictures, 'restore');
    await vi.waitFor(() => expect(host.held.length).toBeGreaterThan(0));
    expect(pictures()).toContain(key('b'));
    host.failWhen = null;
    host.hold = false;
    host.held.length = 0;

    await start();
    expect(host.vault.get(entries)).toBe(body('a'));
    expect(pictures()).toEqual([key('a'), key('c')]);
  });
});
