// Chromium entry of the query benchmark: the runner calls this from the page.
import { runQueryBench } from './query-bench';

(globalThis as unknown as { quenbyQueryBench: typeof runQueryBench }).quenbyQueryBench =
  runQueryBench;
