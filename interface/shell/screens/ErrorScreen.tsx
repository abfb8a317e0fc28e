import { Link, useRouter, useRouterState, type ErrorComponentProps } from '@tanstack/react-router';
import { useEffect } from 'react';
import { shellStrings } from '../strings';
import './screens.css';

interface ErrorCaptureHook {
  captureException(error: unknown, context?: unknown, details?: unknown): void;
}

declare global {
  interface Window {
    /** An error-capture hook a page that embeds the interface elsewhere may offer. */
    __kestrelEvents?: Partial<ErrorCaptureHook>;
  }
}

function reportRouteError(error: unknown, route: string) {
  console.error(error);
  const hook = typeof window === 'undefined' ? undefined : window.__kestrelEvents;
  if (!hook || typeof hook.captureException !== 'function') return;
  try {
    hook.captureException(
      error,
      { source: 'quenby-interface', route, boundary: 'root-error-screen' },
      { mechanism: 'router-error-component', handled: false, severity: 'error' },
    );
  } catch {
    // Reporting must never take the error screen down with it.
  }
}

export function ErrorScreen({ error, reset }: ErrorComponentProps) {
  const router = useRouter();
  const { t } = shellStrings.useText();
  const route = useRouterState({ select: (state) => state.location.pathname });

  useEffect(() => reportRouteError(error, route), [error, route]);

  return (
    <main className="q-notice q-mesh">
      <section className="q-notice__card" role="alert">
        <h1 className="q-display q-notice__title">{t('error.title')}</h1>
        <p className="q-notice__text">{t('error.text')}</p>
        <div className="q-notice__actions">
          <button
            type="button"
            className="q-button q-button--primary"
            onClick={() => {
              reset();
              void router.invalidate();
            }}
          >
            {t('error.retry')}
          </button>
          <Link to="/" className="q-button q-button--quiet">
            {t('error.home')}
          </Link>
        </div>
      </section>
    </main>
  );
}
