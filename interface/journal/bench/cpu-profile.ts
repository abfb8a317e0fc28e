// Reading a Chromium CPU profile (Profiler.stop) in the benchmarks.

export interface CpuProfile {
  nodes: { id: number; callFrame: { functionName: string; url: string; lineNumber: number } }[];
  startTime: number;
  samples: number[];
  timeDeltas: number[];
}

/** Prints the functions that took most samples inside the windows (trace timestamps). */
export function printProfile(
  profile: CpuProfile,
  windows: number[][],
  { rows = 15, indent = 6, digits = 1, width = 7 } = {},
) {
  const byNode = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map<string, number>();
  let time = profile.startTime;
  profile.samples.forEach((id, index) => {
    time += profile.timeDeltas[index] ?? 0;
    if (!windows.some(([from, until]) => time >= from! && time < until!)) return;
    const frame = byNode.get(id)!.callFrame;
    if (frame.functionName === '(idle)' || frame.functionName === '(program)') return;
    const name = `${frame.functionName || '(anonymous)'}:${frame.url.split('/').pop()}:${frame.lineNumber}`;
    self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[index] ?? 0));
  });
  for (const [name, micro] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, rows)) {
    console.log(
      `${' '.repeat(indent)}${(micro / 1000).toFixed(digits).padStart(width)} ms  ${name}`,
    );
  }
}
