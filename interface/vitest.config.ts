import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  plugins: [react()],
  test: {
    include: [
      'foundation/**/*.test.{ts,tsx}',
      'ui/**/*.test.{ts,tsx}',
      'journal/**/*.test.{ts,tsx}',
      'ai/**/*.test.{ts,tsx}',
      'shell/**/*.test.{ts,tsx}',
    ],
    environment: 'jsdom',
    restoreMocks: true,
  },
});
