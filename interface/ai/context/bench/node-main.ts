// Node entry of the context benchmark; with --chromium <bundle> it also runs the browser bundle
// in Chromium (through playwright-core) and prints both reports.
import { formatReport, percentile, runContextBench, type BenchReport } from './context-bench';

const cpuNow = () => {
  const usage = process.cpuUsage();
  return (usage.user + usage.system) / 1000;
};

console.log(formatReport(`Node ${process.version}`, runContextBench({ cpuNow })));

const flag = process.argv.indexOf('--chromium');
if (flag > 0) {
  const bundle = process.argv[flag + 1]!;
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  try {
    const page = await browser.newPage();
    await page.setContent('<!doctype html><title>Context benchmark</title>');
    await page.addScriptTag({ path: bundle });
    // Main-thread time comes from the browser's own task accounting around each case.
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const taskSeconds = async () => {
      const { metrics } = await session.send('Performance.getMetrics');
      return metrics.find((metric) => metric.name === 'TaskDuration')?.value ?? Number.NaN;
    };
    type Page = {
      quenbyContextBenchPrepare(): { report: Omit<BenchReport, 'figures'>; names: string[] };
      quenbyContextBenchWarm(index: number, warmup: number): number[];
      quenbyContextBenchCase(index: number, samples: number): number[];
    };
    const { report, names } = await page.evaluate(() =>
      (globalThis as unknown as Page).quenbyContextBenchPrepare(),
    );
    const samples = 41;
    const figures = [];
    for (const [index, name] of names.entries()) {
      await page.evaluate(
        (at) => (globalThis as unknown as Page).quenbyContextBenchWarm(at, 5),
        index,
      );
      const before = await taskSeconds();
      const wall = await page.evaluate(
        ([at, count]) => (globalThis as unknown as Page).quenbyContextBenchCase(at, count),
        [index, samples] as const,
      );
      const after = await taskSeconds();
      figures.push({
        name,
        samples,
        wallMedian: percentile(wall, 0.5),
        wallP90: percentile(wall, 0.9),
        // Main-thread task time per run, averaged over the samples.
        cpuMedian: ((after - before) * 1000) / samples,
      });
    }
    console.log(`\n${formatReport(`Chromium ${browser.version()}`, { ...report, figures })}`);
  } finally {
    await browser.close();
  }
}
