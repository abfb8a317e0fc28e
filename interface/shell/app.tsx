import { RouterProvider } from '@tanstack/react-router';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { errorText, showStartupFailure } from '../foundation';
import { createAppRouter } from './router';
import { sayStartupFailure } from './startup/failure-words';

/** Creates the router and draws the app into `root`, replacing the boot screen. */
export function renderApp(root: HTMLElement): void {
  const router = createAppRouter();
  // Route errors have their own screen; anything that escapes the router ends the start-up.
  createRoot(root, {
    onUncaughtError: (error) => {
      console.error(error);
      showStartupFailure(root, errorText(error), sayStartupFailure);
    },
  }).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
}
