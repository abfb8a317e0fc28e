// Measuring helpers the journal and AI benchmarks share.

/** The value at `fraction` of a sorted list, between its two nearest samples. */
export function percentile(sorted: number[], fraction: number): number {
  const at = (sorted.length - 1) * fraction;
  const low = Math.floor(at);
  const high = Math.ceil(at);
  return sorted[low]! + (sorted[high]! - sorted[low]!) * (at - low);
}

export interface MeasureOptions {
  /** Milliseconds of processor time used by this process so far, where available. */
  cpuNow?: () => number;
  samples?: number;
  warmup?: number;
}

/** A fixed loop of integer additions: how fast this machine runs right now, in milliseconds. */
export function referenceLoop(): number {
  const started = performance.now();
  let sum = 0;
  for (let index = 0; index < 10_000_000; index += 1) sum += index & 7;
  const elapsed = performance.now() - started;
  return sum > 0 ? elapsed : Number.NaN;
}
