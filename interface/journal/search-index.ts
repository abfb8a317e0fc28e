// Getting an entry list ready for search without holding up the screen. The first search over a
// list needs every entry's search text (the body turned into words and folded) and pieces; over
// decades of entries that is many frames of work. The browser asks for it once it is drawn: the
// work runs in slices of a few milliseconds between frames and key presses, and a search typed
// before it is done waits for it instead of doing it all inside one keystroke.

import { entryMemo, listIndex, memoSearch, searchColumns, searchIsCurrent } from './entry-memo';
import type { ListIndex } from './entry-memo';
import type { Entry } from './records';

/** Longest run of work between two chances for the page to draw or take a key. */
export const searchSliceMs = 4;

// A list that differs from a ready one by a few entries (one written, one changed) is made ready
// on the spot: the few new search texts cost less than a frame.
const readyAtOnceLimit = 200;

const jobs = new WeakMap<ListIndex, Promise<void>>();

/**
 * Whether a search over `entries` can run now without a long pause; true also when only a few
 * entries lacked their search texts, which are then made at once.
 */
export function searchIsReady(entries: readonly Entry[]): boolean {
  const index = listIndex(entries);
  if (index.search) return true;
  let missing = 0;
  for (const entry of index.entries) {
    if (!searchIsCurrent(entryMemo(entry), entry)) {
      missing += 1;
      if (missing > readyAtOnceLimit) return false;
    }
  }
  searchColumns(index);
  return true;
}

/**
 * Makes `entries` ready for search in slices of at most about `searchSliceMs`, each its own
 * task; resolves when a search over them runs without converting any body. Asking again for
 * the same list joins the work already under way.
 */
export function prepareSearch(entries: readonly Entry[]): Promise<void> {
  if (searchIsReady(entries)) return Promise.resolve();
  const index = listIndex(entries);
  let job = jobs.get(index);
  if (!job) {
    job = inSlices(index);
    jobs.set(index, job);
  }
  return job;
}

function inSlices(index: ListIndex): Promise<void> {
  const { entries } = index;
  return new Promise((resolve) => {
    let at = 0;
    const step = () => {
      const until = performance.now() + searchSliceMs;
      while (at < entries.length) {
        const entry = entries[at]!;
        memoSearch(entryMemo(entry), entry);
        at += 1;
        if ((at & 7) === 0 && performance.now() >= until) break;
      }
      if (at < entries.length) {
        nextTask(step);
        return;
      }
      // Every memo is current now: the columns are copies of what the slices made.
      searchColumns(index);
      resolve();
    };
    nextTask(step);
  });
}

// A message to itself runs as the next task without the minimum delay that nested timers get,
// and still lets the page draw and handle input between two slices.
let channel: MessageChannel | undefined;
const waiting: Array<() => void> = [];

function nextTask(run: () => void): void {
  if (typeof MessageChannel === 'undefined') {
    setTimeout(run, 0);
    return;
  }
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = () => waiting.shift()?.();
    // Outside a page (tests under Node) the port must not keep the process alive.
    (channel.port1 as { unref?: () => void }).unref?.();
  }
  waiting.push(run);
  channel.port2.postMessage(null);
}
