// Node entry of the context benchmark; with --chromium <bundle> it also runs the browser bundle
// in Chromium (through playwright-core) and prints both reports.
import { formatReport, runContextBench, type BenchReport } from './context-bench';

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
    const report = await page.evaluate(() =>
      (globalThis as unknown as { quenbyContextBench: () => BenchReport }).quenbyContextBench(),
    );
    console.log(`\n${formatReport(`Chromium ${browser.version()}`, report)}`);
  } finally {
    await browser.close();
  }
}
