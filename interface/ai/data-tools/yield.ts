// Long operations hand the thread back between steps, so the window keeps answering input while
// a large workspace is exported or restored.

/** Resolves in a later task, after pending input and rendering have had their turn. */
export function nextTask(): Promise<void> {
  const scheduler = (globalThis as { scheduler?: { yield?: () => Promise<void> } }).scheduler;
  if (typeof scheduler?.yield === 'function') return scheduler.yield();
  if (typeof MessageChannel === 'function') {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    });
  }
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/** How long one slice of work may hold the thread before it hands it back. */
export const sliceMs = 24;

/**
 * A clock for work done in slices: `due()` says whether the current slice has run long enough,
 * `pause()` hands the thread back and starts a new slice.
 */
export function sliceClock(limitMs = sliceMs) {
  let start = performance.now();
  return {
    due: () => performance.now() - start >= limitMs,
    async pause() {
      await nextTask();
      start = performance.now();
    },
  };
}
