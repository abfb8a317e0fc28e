import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

const here = fileURLToPath(new URL('.', import.meta.url));

// The host serves these files from the root of the app's own origin, so absolute asset paths
// ("/assets/...") work both in the window and in the loopback serve mode.
export default defineConfig({
  root: here,
  base: '/',
  plugins: [react()],
  server: { port: 5174, strictPort: true, host: '127.0.0.1' },
  build: {
    outDir: 'dist-desktop',
    emptyOutDir: true,
    target: 'es2022',
    // Fonts and pictures stay files: the page's policy allows data: URLs, but separate files
    // keep the script bundle small and cacheable.
    assetsInlineLimit: 0,
    rollupOptions: {
      input: { desktop: fileURLToPath(new URL('desktop.html', import.meta.url)) },
    },
  },
});
