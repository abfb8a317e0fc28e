import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

const layers = ['foundation', 'ui', 'journal', 'ai', 'workspace', 'shell'];

// Plain logic (`*.test.ts`) runs in Node; components (`*.test.tsx`) and the foundation's storage
// tests run in jsdom. A `.ts` test that needs a DOM can say so with a
// `// @vitest-environment jsdom` comment at its top.
export default defineConfig({
  plugins: [react()],
  test: {
    restoreMocks: true,
    // Screens mount the whole router; on a busy two-core machine that can take several seconds.
    testTimeout: 30_000,
    setupFiles: ['./vitest.setup.ts'],
    projects: [
      {
        extends: true,
        test: {
          name: 'logic',
          environment: 'node',
          include: layers.map((layer) => `${layer}/**/*.test.ts`),
          exclude: ['foundation/**'],
        },
      },
      {
        extends: true,
        test: {
          name: 'dom',
          environment: 'jsdom',
          include: [...layers.map((layer) => `${layer}/**/*.test.tsx`), 'foundation/**/*.test.ts'],
        },
      },
    ],
  },
});
