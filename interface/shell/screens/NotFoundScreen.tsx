import { Link } from '@tanstack/react-router';
import { shellStrings } from '../strings';
import './screens.css';

export function NotFoundScreen() {
  const { t } = shellStrings.useText();
  return (
    <main className="q-notice q-mesh">
      <section className="q-notice__card">
        <p className="q-notice__code q-display" aria-hidden="true">
          404
        </p>
        <h1 className="q-display q-notice__title">{t('notFound.title')}</h1>
        <p className="q-notice__text">{t('notFound.text')}</p>
        <div className="q-notice__actions">
          <Link to="/" className="q-button q-button--primary">
            {t('notFound.home')}
          </Link>
        </div>
      </section>
    </main>
  );
}
