import { readLocalText, removeLocalText, writeLocalText } from './local-store';
import { errorText } from './shell-channel';
import type { StorageBackend, StoredOutcome } from './storage-backend';
import { deviceLocalKeys, shadowMarkerKey } from './storage-keys';

/** Sends one vault command; resolves on success, rejects with the host's reason. */
export interface VaultCommands {
  write(key: string, text: string): Promise<unknown>;
  remove(key: string): Promise<unknown>;
}

export interface NativeBackend extends StorageBackend {
  whenStored(key: string): Promise<boolean>;
  storedOutcome(key: string): Promise<StoredOutcome>;
  /** Moves values left in local storage into the vault; resolves when its writes have settled. */
  migrate(keys: readonly string[]): Promise<void>;
  /** Resolves once no vault command is in flight or waiting. */
  whenIdle(): Promise<void>;
  holdWrites(): () => void;
}

type Operation =
  { kind: 'write'; text: string; origin: 'write' | 'migration' } | { kind: 'remove' };

interface Command {
  operation: Operation;
  /** Sequence number of the newest operation this command carries. */
  seq: number;
  /** The map's text before the first operation folded into this command. */
  previous: string | undefined;
  settled: Promise<CommandOutcome>;
  settle: (outcome: CommandOutcome) => void;
}

type CommandOutcome = { ok: true } | { ok: false; reason: string };

const storedOk: StoredOutcome = { stored: true };

function storedOf(outcome: CommandOutcome): StoredOutcome {
  return outcome.ok ? storedOk : { stored: false, reason: outcome.reason };
}

interface Lane {
  seq: number;
  inFlight: Command | null;
  waiting: Command | null;
  /** The newest sequence number that has settled, and whether it reached the vault. */
  settledSeq: number;
  settled: StoredOutcome;
  /** Callers of `storedOutcome`, each waiting for the operation numbered `seq` to settle. */
  storedWaiters: Array<{ seq: number; resolve: (outcome: StoredOutcome) => void }>;
}

const markerValue = '1';

/** The longest a hold keeps vault commands waiting, whoever forgot to release it. */
export const writeHoldLimitMs = 3000;

/**
 * The native storage back end: an in-memory copy of the vault that answers every read, a write
 * shadow in local storage for values the host has not confirmed yet, and at most one vault
 * command per key in flight. Writes made while a command is in flight are folded into the next
 * one, so a burst of keystrokes costs one or two host writes and the vault always ends with the
 * newest text.
 */
export function createNativeBackend(
  initial: Iterable<[string, string]>,
  vault: VaultCommands,
): NativeBackend {
  const values = new Map<string, string>(initial);
  const lanes = new Map<string, Lane>();
  let idleWaiters: Array<() => void> = [];
  // Holds taken and not yet released: while any is open, commands wait instead of starting.
  let holds = 0;

  const laneFor = (key: string): Lane => {
    let lane = lanes.get(key);
    if (!lane) {
      lane = {
        seq: 0,
        inFlight: null,
        waiting: null,
        settledSeq: 0,
        settled: storedOk,
        storedWaiters: [],
      };
      lanes.set(key, lane);
    }
    return lane;
  };

  const isIdle = () => [...lanes.values()].every((lane) => !lane.inFlight && !lane.waiting);

  const notifyIfIdle = () => {
    if (!isIdle()) return;
    const waiters = idleWaiters;
    idleWaiters = [];
    for (const resolve of waiters) resolve();
  };

  const dropShadowIfStill = (key: string, text: string) => {
    // A later write has replaced the shadow: leave it, that write cleans up after itself.
    if (readLocalText(key) !== text) return;
    removeLocalText(shadowMarkerKey(key));
    if (!deviceLocalKeys.has(key)) removeLocalText(key);
  };

  const writeShadow = (key: string, text: string) => {
    if (writeLocalText(key, text) && writeLocalText(shadowMarkerKey(key), markerValue)) return;
    // Local storage refused the copy (it holds about 5 MB, a long journal is more). Whatever
    // shadow it still holds is older than this write: left marked, the next start would write
    // it over the vault. Without a shadow the vault keeps the newest text it confirmed.
    removeLocalText(shadowMarkerKey(key));
    if (!deviceLocalKeys.has(key)) removeLocalText(key);
    console.warn(
      'Quenby could not keep a local copy of a change until the vault confirms it; the older copy was dropped.',
      key,
    );
  };

  const restore = (key: string, previous: string | undefined) => {
    if (previous === undefined) values.delete(key);
    else values.set(key, previous);
  };

  const finish = (key: string, lane: Lane, command: Command, outcome: CommandOutcome) => {
    const { operation } = command;
    // Anything issued after this command makes its outcome history: the map already holds the
    // newer value and must keep it.
    const superseded = lane.seq !== command.seq;
    if (outcome.ok) {
      if (operation.kind === 'write') dropShadowIfStill(key, operation.text);
    } else if (operation.kind === 'remove') {
      console.warn('Quenby could not remove a native vault value.', outcome.reason);
      if (!superseded && command.previous !== undefined) {
        values.set(key, command.previous);
        writeShadow(key, command.previous);
      }
    } else if (operation.origin === 'write') {
      console.warn('Quenby could not save to the native vault.', outcome.reason);
      // The shadow stays in local storage, so the next start writes the text again.
      if (!superseded) restore(key, command.previous);
    }
    // A failed migration write keeps the local value in the map for this run; the caller logs.
    lane.settledSeq = command.seq;
    lane.settled = storedOf(outcome);
    const still: Lane['storedWaiters'] = [];
    for (const waiter of lane.storedWaiters) {
      if (waiter.seq <= command.seq) waiter.resolve(lane.settled);
      else still.push(waiter);
    }
    lane.storedWaiters = still;
    command.settle(outcome);
  };

  const start = (key: string, lane: Lane, command: Command) => {
    lane.inFlight = command;
    const { operation } = command;
    let sent: Promise<unknown>;
    try {
      sent = operation.kind === 'write' ? vault.write(key, operation.text) : vault.remove(key);
    } catch (reason) {
      sent = Promise.reject(reason);
    }
    sent
      .then(
        () => finish(key, lane, command, { ok: true }),
        (reason: unknown) => finish(key, lane, command, { ok: false, reason: errorText(reason) }),
      )
      .finally(() => {
        lane.inFlight = null;
        const next = lane.waiting;
        // While held, the waiting command starts on release.
        if (next && holds > 0) return;
        lane.waiting = null;
        if (next) start(key, lane, next);
        else notifyIfIdle();
      });
  };

  const enqueue = (key: string, operation: Operation, previous: string | undefined) => {
    const lane = laneFor(key);
    lane.seq += 1;
    if (lane.waiting) {
      // Fold into the command that is already waiting: only the newest state needs to reach
      // the vault. Its `previous` stays the value from before the first folded operation.
      lane.waiting.operation = operation;
      lane.waiting.seq = lane.seq;
      return lane.waiting.settled;
    }
    let settle!: (outcome: CommandOutcome) => void;
    const settled = new Promise<CommandOutcome>((resolve) => (settle = resolve));
    const command: Command = { operation, seq: lane.seq, previous, settled, settle };
    if (lane.inFlight || holds > 0) lane.waiting = command;
    else start(key, lane, command);
    return settled;
  };

  const startHeld = () => {
    for (const [key, lane] of lanes) {
      if (lane.inFlight || !lane.waiting) continue;
      const next = lane.waiting;
      lane.waiting = null;
      start(key, lane, next);
    }
  };

  const storedOutcome = (key: string): Promise<StoredOutcome> => {
    const lane = lanes.get(key);
    if (!lane) return Promise.resolve(storedOk);
    if (lane.settledSeq === lane.seq) return Promise.resolve(lane.settled);
    const seq = lane.seq;
    return new Promise<StoredOutcome>((resolve) => lane.storedWaiters.push({ seq, resolve }));
  };

  return {
    readValue: (key) => values.get(key) ?? null,

    writeValue: (key, text) => {
      const previous = values.get(key);
      values.set(key, text);
      writeShadow(key, text);
      void enqueue(key, { kind: 'write', text, origin: 'write' }, previous);
    },

    removeValue: (key) => {
      const previous = values.get(key);
      values.delete(key);
      removeLocalText(key);
      removeLocalText(shadowMarkerKey(key));
      void enqueue(key, { kind: 'remove' }, previous);
    },

    migrate: async (keys) => {
      const pending: Promise<CommandOutcome>[] = [];
      for (const key of keys) {
        const local = readLocalText(key);
        if (local === null) continue;
        const marked = readLocalText(shadowMarkerKey(key)) !== null;
        // The vault copy wins unless a shadow says the local one is newer.
        if (values.has(key) && !marked) continue;
        if (values.get(key) === local) {
          removeLocalText(shadowMarkerKey(key));
          if (!deviceLocalKeys.has(key)) removeLocalText(key);
          continue;
        }
        const previous = values.get(key);
        values.set(key, local);
        pending.push(enqueue(key, { kind: 'write', text: local, origin: 'migration' }, previous));
      }
      if (pending.length === 0) return;
      const outcomes = await Promise.all(pending);
      const failure = outcomes.find((outcome) => !outcome.ok);
      if (failure && !failure.ok) {
        console.warn('Quenby could not finish desktop storage migration.', failure.reason);
      }
    },

    whenStored: (key) => storedOutcome(key).then((outcome) => outcome.stored),

    storedOutcome,

    holdWrites: () => {
      holds += 1;
      let open = true;
      const release = () => {
        if (!open) return;
        open = false;
        clearTimeout(limit);
        holds -= 1;
        if (holds === 0) startHeld();
      };
      const limit = setTimeout(release, writeHoldLimitMs);
      return release;
    },

    whenIdle: () =>
      isIdle() ? Promise.resolve() : new Promise<void>((resolve) => idleWaiters.push(resolve)),
  };
}
