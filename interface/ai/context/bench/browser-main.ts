// Chromium entry of the context benchmark: the runner calls this from the page.
import { runContextBench } from './context-bench';

(globalThis as unknown as { quenbyContextBench: typeof runContextBench }).quenbyContextBench =
  runContextBench;
