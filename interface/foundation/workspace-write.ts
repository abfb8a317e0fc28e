// Replacing many stored values as one change: every one of them, or none.
//
// How to call it:
//
//   await writeWorkspace(
//     [{ key: 'norv.entries.v1', text: entriesText }, { key: 'norv.aiPrefs', text: null }],
//     'restore',
//   );
//
// `text: null` removes the key. Any vault key may be listed, not only those read at start-up.
// Before anything is replaced, the current value of every listed key is copied into the vault
// (sealed like every value) and a record of the change is kept under `workspaceWritesKey`. Then
// the new values go through the storage layer, and the call waits (at most 30 s) until the vault
// has confirmed each one. If the vault refuses one, or does not answer, every listed key is put
// back from its copy at once; if the program dies part way, the next start puts them back before
// anything is drawn. The promise resolves once the vault holds every new value, and rejects with
// a sentence for the user that gives the vault's answer and says what changed. After a change
// the copy stays for 30 days, offered by `putBackOffer` and used by `putBackWorkspace`; then it
// is removed. Only one such change runs at a time; later calls wait for the earlier ones.
//
// Pictures (`norv.picture.<sha256>`) may be listed too. A picture is named by its bytes, so one
// the vault holds already needs neither a copy nor a write; a new one is written straight to the
// vault before the bodies that refer to it, and removed again when the change is undone. While a
// copy is kept, the pictures its values refer to count as referenced, so the picture sweep never
// removes a picture the workspace from before may need again.
//
// Without the vault (a browser preview, or a run on fallback storage) the values are written
// through the storage layer as they are: there is nothing sealed to copy into.

import {
  hashOfKey,
  isPictureHash,
  pictureHashesIn,
  pictureKeyPrefix,
  pictureRef,
} from './pictures/picture-refs';
import { addPictureReferenceSource } from './pictures/picture-sweep';
import { errorText, invokeCommand } from './shell-channel';
import {
  confirmStored,
  type Confirmation,
  readStoredText,
  removeStoredValue,
  vaultAnswerLimitMs,
  withinAnswerLimit as withinLimit,
  writeStoredText,
} from './storage';
import { deviceLocalKeys, shadowMarkerKey, startupReadKeys } from './storage-keys';
import { storageState } from './storage-state';
import { removeLocalText, writeLocalText } from './local-store';
import { sendVaultWrite } from './vault-write';

/** One value of a workspace change: its new text, or null to remove it. */
export interface WorkspaceWrite {
  key: string;
  text: string | null;
}

export type WorkspaceWriteKind = 'restore' | 'import' | 'putBack';

/** Where the records of workspace changes live; read at start-up with the other values. */
export const workspaceWritesKey = 'norv.workspaceWrites.v1';

const copyPrefix = 'norv.workspaceCopy.';

/** How long the workspace from before a change can be put back. */
export const putBackDays = 30;
const putBackMs = putBackDays * 24 * 60 * 60 * 1000;

interface KeyCopy {
  key: string;
  /** The key that holds the text from before; null when the key held nothing. */
  copy: string | null;
}

interface WriteRecord {
  id: string;
  kind: WorkspaceWriteKind;
  /** copying: nothing replaced yet; writing: values being replaced; done: all replaced. */
  phase: 'copying' | 'writing' | 'done';
  startedAt: string;
  finishedAt?: string;
  keys: KeyCopy[];
  /** The pictures the copied values refer to. */
  pictures: string[];
}

export const nothingChanged = 'Nothing was changed.';
export const putBackAtOnce = 'Your workspace was put back as it was; nothing was changed.';
export const putBackAtNextStart =
  'Quenby will put your workspace back as it was the next time it starts.';
export const noCopyToPutBack = 'Quenby could not find the workspace from before that change.';

/** The vault's own commands, each given at most the host's time limit to answer. */
interface VaultAccess {
  read(keys: readonly string[]): Promise<Record<string, string>>;
  write(key: string, text: string): Promise<void>;
  remove(key: string): Promise<void>;
  pictureKeys(): Promise<string[]>;
}

function vaultAccess(limitMs: number): VaultAccess {
  return {
    read: async (keys) => {
      if (keys.length === 0) return {};
      const answer = await withinLimit(
        invokeCommand('quenby_read_storage_values', { keys }),
        limitMs,
      );
      if (answer === null || typeof answer !== 'object' || Array.isArray(answer)) {
        throw new Error('Quenby could not read the local vault.');
      }
      const out: Record<string, string> = {};
      for (const [key, value] of Object.entries(answer as Record<string, unknown>)) {
        if (typeof value === 'string') out[key] = value;
      }
      return out;
    },
    write: (key, text) => withinLimit(sendVaultWrite(invokeCommand, key, text), limitMs),
    remove: async (key) => {
      await withinLimit(invokeCommand('quenby_remove_storage_value', { key }), limitMs);
    },
    pictureKeys: async () => {
      const keys = await withinLimit(
        invokeCommand('quenby_list_storage_keys', { prefix: pictureKeyPrefix }),
        limitMs,
      );
      if (!Array.isArray(keys)) throw new Error('Quenby could not read the local vault.');
      return keys.filter((key): key is string => typeof key === 'string');
    },
  };
}

// The records as the vault holds them; read at start-up, changed only here.
let records: WriteRecord[] = [];

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const kinds: ReadonlySet<string> = new Set(['restore', 'import', 'putBack']);
const phases: ReadonlySet<string> = new Set(['copying', 'writing', 'done']);

function parseRecords(text: string | null | undefined): WriteRecord[] {
  if (!text) return [];
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  return value.flatMap((item): WriteRecord[] => {
    if (!isRecord(item) || typeof item.id !== 'string' || !Array.isArray(item.keys)) return [];
    if (!kinds.has(String(item.kind)) || !phases.has(String(item.phase))) return [];
    const keys = item.keys.flatMap((entry): KeyCopy[] =>
      isRecord(entry) &&
      typeof entry.key === 'string' &&
      (entry.copy === null || typeof entry.copy === 'string')
        ? [{ key: entry.key, copy: entry.copy }]
        : [],
    );
    return [
      {
        id: item.id,
        kind: item.kind as WorkspaceWriteKind,
        phase: item.phase as WriteRecord['phase'],
        startedAt: String(item.startedAt ?? ''),
        ...(typeof item.finishedAt === 'string' ? { finishedAt: item.finishedAt } : {}),
        keys,
        pictures: Array.isArray(item.pictures)
          ? item.pictures.filter(
              (hash): hash is string => typeof hash === 'string' && isPictureHash(hash),
            )
          : [],
      },
    ];
  });
}

async function saveRecords(vault: VaultAccess, next: WriteRecord[]): Promise<void> {
  if (next.length === 0) await vault.remove(workspaceWritesKey);
  else await vault.write(workspaceWritesKey, JSON.stringify(next));
  records = next;
}

// Every picture a kept change may still need: those its copies refer to, and, until it is done,
// the new pictures it writes ahead of the bodies that will refer to them.
addPictureReferenceSource(() =>
  records.flatMap((record) => [
    ...record.pictures.map(pictureRef),
    ...(record.phase === 'done'
      ? []
      : record.keys.flatMap(({ key }) => {
          const hash = hashOfKey(key);
          return hash === null ? [] : [pictureRef(hash)];
        })),
  ]),
);

const copyKeysOf = (record: WriteRecord) =>
  record.keys.flatMap((entry) => (entry.copy === null ? [] : [entry.copy]));

/** Removes the copies of records let go of; a copy left behind is removed at a later start. */
async function removeCopies(vault: VaultAccess, gone: readonly WriteRecord[]): Promise<void> {
  await Promise.allSettled(gone.flatMap(copyKeysOf).map((key) => vault.remove(key)));
}

let ids = 0;
function newId(): string {
  ids += 1;
  return `${Date.now().toString(36)}${Math.random().toString(36).slice(2, 7)}${ids}`;
}

function vaultIsOpen(): boolean {
  return storageState().status?.mode === 'native';
}

const startupKeys: ReadonlySet<string> = new Set(startupReadKeys);

/** The text each key holds now: from the value map, or from the vault for keys never read. */
async function currentTexts(
  vault: VaultAccess,
  keys: readonly string[],
): Promise<Map<string, string | null>> {
  const texts = new Map<string, string | null>();
  const unread: string[] = [];
  for (const key of keys) {
    const text = readStoredText(key);
    if (text !== null || startupKeys.has(key)) texts.set(key, text);
    else unread.push(key);
  }
  const read = await vault.read(unread);
  for (const key of unread) texts.set(key, read[key] ?? null);
  return texts;
}

function apply(writes: ReadonlyArray<{ key: string; text: string | null }>): void {
  for (const { key, text } of writes) {
    if (text === null) removeStoredValue(key);
    else writeStoredText(key, text);
  }
}

function sentence(reason: string, outcome: string): Error {
  return new Error(`${reason} ${outcome}`);
}

async function writeWithCopy(
  writes: readonly WorkspaceWrite[],
  kind: WorkspaceWriteKind,
  limitMs: number,
): Promise<string> {
  const vault = vaultAccess(limitMs);
  // The last write of a key is the one that counts.
  const byKey = new Map<string, string | null>();
  for (const { key, text } of writes) byKey.set(key, text);
  const keys = [...byKey.keys()].filter((key) => hashOfKey(key) === null);
  const id = newId();
  let before: Map<string, string | null>;
  let newPictures: string[];
  try {
    before = await currentTexts(vault, keys);
    newPictures = await picturesToAdd(vault, byKey);
  } catch (reason) {
    throw sentence(errorText(reason), nothingChanged);
  }
  const record: WriteRecord = {
    id,
    kind,
    phase: 'copying',
    startedAt: new Date().toISOString(),
    keys: [
      ...newPictures.map((key) => ({ key, copy: null })),
      ...keys.map((key, index) => ({
        key,
        copy: before.get(key) === null ? null : `${copyPrefix}${id}.${index}`,
      })),
    ],
    pictures: [...picturesIn(before.values())],
  };
  const others = records.filter((item) => item.id !== id);
  const withPhase = (phase: WriteRecord['phase'], finishedAt?: string): WriteRecord[] => [
    ...others,
    { ...record, phase, ...(finishedAt ? { finishedAt } : {}) },
  ];

  // Nothing is replaced until the copy of every value is in the vault and the record says so.
  try {
    await saveRecords(vault, withPhase('copying'));
    await Promise.all(
      record.keys.map(({ key, copy }) =>
        copy === null ? Promise.resolve() : vault.write(copy, before.get(key)!),
      ),
    );
    await saveRecords(vault, withPhase('writing'));
  } catch (reason) {
    // Let go of what was copied; a start that finds a record still copying does the same.
    await removeCopies(vault, [record]);
    await saveRecords(vault, others).catch(() => undefined);
    throw sentence(errorText(reason), nothingChanged);
  }

  let confirmation: Confirmation;
  try {
    // Pictures first: a body never refers to a picture the vault does not hold.
    await inTurns(newPictures, (key) => vault.write(key, byKey.get(key)!));
    apply(keys.map((key) => ({ key, text: byKey.get(key)! })));
    confirmation = await confirmStored(keys, limitMs);
  } catch (reason) {
    confirmation = { ok: false, reason: errorText(reason), unconfirmed: [], timedOut: false };
  }
  if (confirmation.ok) {
    // Only the newest change can be put back: older copies go.
    const older = others.filter((item) => item.phase === 'done');
    const kept = others.filter((item) => item.phase !== 'done');
    try {
      await saveRecords(vault, [
        ...kept,
        { ...record, phase: 'done', finishedAt: new Date().toISOString() },
      ]);
      void removeCopies(vault, older);
      return id;
    } catch (reason) {
      // The vault still calls this change unfinished, and would undo it at the next start:
      // undo it now instead, so this run shows what the next one will.
      confirmation = {
        ok: false,
        reason: errorText(reason),
        unconfirmed: [],
        timedOut: false,
      };
    }
  }

  const reason = confirmation.reason;
  apply(keys.map((key) => ({ key, text: before.get(key) ?? null })));
  const undone = await confirmStored(keys, limitMs);
  if (!undone.ok) throw sentence(reason, putBackAtNextStart);
  // A new picture left behind is referred to by nothing, and the sweep takes it.
  await Promise.allSettled(newPictures.map((key) => vault.remove(key)));
  try {
    await saveRecords(vault, others);
    await removeCopies(vault, [record]);
  } catch {
    // The next start finds the record and puts back the same values again.
  }
  throw sentence(reason, putBackAtOnce);
}

/**
 * The pictures among the writes that the vault does not hold yet. A picture's key names its
 * bytes, so one already stored is the same picture; pictures are only ever added by a change.
 */
async function picturesToAdd(
  vault: VaultAccess,
  byKey: ReadonlyMap<string, string | null>,
): Promise<string[]> {
  const listed = [...byKey].flatMap(([key, text]) =>
    hashOfKey(key) !== null && text !== null ? [key] : [],
  );
  if (listed.length === 0) return [];
  const stored = new Set(await vault.pictureKeys());
  return listed.filter((key) => !stored.has(key));
}

function picturesIn(texts: Iterable<string | null>): Set<string> {
  const hashes = new Set<string>();
  for (const text of texts) if (text) pictureHashesIn(text, hashes);
  return hashes;
}

/** Runs `work` over `items` a few at a time; rejects with the first failure. */
async function inTurns(items: readonly string[], work: (item: string) => Promise<void>) {
  const waiting = [...items];
  const worker = async () => {
    for (let item = waiting.shift(); item !== undefined; item = waiting.shift()) await work(item);
  };
  await Promise.all(Array.from({ length: Math.min(3, waiting.length) }, worker));
}

let queue: Promise<unknown> = Promise.resolve();

/**
 * Replaces the listed values as one change (see the top of this file). Resolves with the
 * change's id once the vault holds every new value; rejects with a sentence for the user.
 */
export function writeWorkspace(
  writes: readonly WorkspaceWrite[],
  kind: WorkspaceWriteKind,
  options: { limitMs?: number } = {},
): Promise<string> {
  const limitMs = options.limitMs ?? vaultAnswerLimitMs;
  const run = async (): Promise<string> => {
    if (vaultIsOpen()) return writeWithCopy(writes, kind, limitMs);
    apply(writes);
    const confirmation = await confirmStored(
      writes.map((write) => write.key),
      limitMs,
    );
    if (!confirmation.ok) {
      throw sentence(confirmation.reason, 'Some of the change may not have been kept.');
    }
    return '';
  };
  const result = queue.then(run, run);
  queue = result.catch(() => undefined);
  return result;
}

/** The change whose workspace can still be put back, with the last day it can be. */
export interface PutBackOffer {
  id: string;
  kind: WorkspaceWriteKind;
  finishedAt: string;
  until: Date;
}

/** The newest finished restore or import that can be put back, if any. */
export function putBackOffer(now: Date = new Date()): PutBackOffer | null {
  if (!vaultIsOpen()) return null;
  const done = records.filter((item) => item.phase === 'done' && item.kind !== 'putBack');
  const last = done.at(-1);
  if (!last?.finishedAt) return null;
  const until = new Date(Date.parse(last.finishedAt) + putBackMs);
  if (Number.isNaN(until.getTime()) || until <= now) return null;
  return { id: last.id, kind: last.kind, finishedAt: last.finishedAt, until };
}

/**
 * Puts back the workspace from before the change `id`, as one change of its own. Afterwards
 * neither copy is kept: the workspace is what it was before that change.
 */
export async function putBackWorkspace(
  id: string,
  options: { limitMs?: number } = {},
): Promise<void> {
  const limitMs = options.limitMs ?? vaultAnswerLimitMs;
  const vault = vaultAccess(limitMs);
  const record = records.find((item) => item.id === id && item.phase === 'done');
  if (!record) throw new Error(noCopyToPutBack);
  let copies: Record<string, string>;
  try {
    copies = await vault.read(copyKeysOf(record));
  } catch (reason) {
    throw sentence(errorText(reason), nothingChanged);
  }
  if (copyKeysOf(record).some((key) => copies[key] === undefined)) {
    throw sentence(noCopyToPutBack, nothingChanged);
  }
  const writes = record.keys.map(({ key, copy }) => ({
    key,
    text: copy === null ? null : copies[copy]!,
  }));
  const putBackId = await writeWorkspace(writes, 'putBack', options);
  const gone = records.filter((item) => item.id === putBackId || item.id === id);
  try {
    await saveRecords(
      vault,
      records.filter((item) => !gone.includes(item)),
    );
    await removeCopies(vault, gone);
  } catch {
    // Left for a later start: the put-back copy is never offered, the older one expires.
  }
}

/**
 * Runs at start-up, before the first screen, with the record text the start-up read found and
 * the values it read (changed in place). A change the program did not finish is put back from its
 * copies; copies nobody needs any more are removed. Fails, with the vault's sentence, only when
 * an unfinished change could not be put back: this run must then not use the vault.
 */
export async function finishWorkspaceWrites(
  text: string | undefined,
  values: Map<string, string>,
  limitMs = vaultAnswerLimitMs,
  now: Date = new Date(),
): Promise<void> {
  records = parseRecords(text);
  if (records.length === 0) return;
  const vault = vaultAccess(limitMs);
  const unfinished = records.filter((item) => item.phase === 'writing');
  for (const record of unfinished) {
    const copies = await vault.read(copyKeysOf(record));
    if (copyKeysOf(record).some((key) => copies[key] === undefined)) {
      throw new Error('Quenby could not put back the workspace from before an unfinished restore.');
    }
    await Promise.all(
      record.keys.map(async ({ key, copy }) => {
        const old = copy === null ? null : copies[copy]!;
        if (old === null) await vault.remove(key);
        else await vault.write(key, old);
        if (old === null) values.delete(key);
        else if (values.has(key) || startupKeys.has(key)) values.set(key, old);
        // A shadow of the unfinished change must not be written over the old value later.
        removeLocalText(shadowMarkerKey(key));
        if (deviceLocalKeys.has(key)) {
          if (old === null) removeLocalText(key);
          else writeLocalText(key, old);
        } else {
          removeLocalText(key);
        }
      }),
    );
  }
  const expired = records.filter(
    (item) =>
      item.phase === 'copying' ||
      (item.phase === 'done' &&
        (item.kind === 'putBack' ||
          !(now.getTime() - Date.parse(item.finishedAt ?? '') < putBackMs))),
  );
  const gone = [...unfinished, ...expired];
  if (gone.length === 0) return;
  const next = records.filter((item) => !gone.includes(item));
  if (unfinished.length > 0) {
    await saveRecords(vault, next);
    void removeCopies(vault, gone);
    return;
  }
  // Only tidying: it need not hold up the first screen, and a refusal is tried again next start.
  void saveRecords(vault, next)
    .then(() => removeCopies(vault, gone))
    .catch(() => undefined);
}

/** Back to a page that has not started; only tests need this. */
export function resetWorkspaceWritesForTests(): void {
  records = [];
  queue = Promise.resolve();
}
