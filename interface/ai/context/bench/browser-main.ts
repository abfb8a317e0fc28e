// Chromium entry of the context benchmark: the runner prepares the journal once, then runs one
// case per call, so that it can read the page's main-thread time around each.
import { prepareBench, runCase, type BenchCase } from './context-bench';

let cases: BenchCase[] = [];

Object.assign(globalThis, {
  quenbyContextBenchPrepare: () => {
    const prepared = prepareBench();
    cases = prepared.cases;
    return { report: prepared.report, names: cases.map((item) => item.name) };
  },
  quenbyContextBenchWarm: (index: number, warmup: number) => runCase(cases[index]!, 0, warmup),
  quenbyContextBenchCase: (index: number, samples: number) => runCase(cases[index]!, samples, 0),
});
