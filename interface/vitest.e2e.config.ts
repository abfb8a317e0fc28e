import { defineConfig } from 'vitest/config';

// End-to-end tests drive the real host through Chromium; they share one machine and one
// keyring session, so they run one file at a time.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
