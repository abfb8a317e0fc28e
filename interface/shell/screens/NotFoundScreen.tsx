import { Link } from '@tanstack/react-router';
import './screens.css';

export function NotFoundScreen() {
  return (
    <main className="q-notice q-mesh">
      <section className="q-notice__card">
        <p className="q-notice__code q-display" aria-hidden="true">
          404
        </p>
        <h1 className="q-display q-notice__title">Page not found</h1>
        <p className="q-notice__text">
          The page you&rsquo;re looking for doesn&rsquo;t exist or has been moved.
        </p>
        <div className="q-notice__actions">
          <Link to="/" className="q-button q-button--primary">
            Go home
          </Link>
        </div>
      </section>
    </main>
  );
}
