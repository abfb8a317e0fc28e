import { Link, useNavigate } from '@tanstack/react-router';
import { ArrowRight, PenLine } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useAiPrefs } from '../../ai';
import { shellStrings } from '../strings';
import { ScreenFrame } from '../frame/ScreenFrame';
import { dateLineFor, greetingFor } from './greeting';
import './home.css';

export function HomeScreen() {
  const { ready, setupCompleted } = useAiPrefs();
  const navigate = useNavigate();
  const { t, language } = shellStrings.useText();
  // Taken once, when the screen is drawn; it does not tick while the screen stays open.
  const [now] = useState(() => new Date());

  // Only once the preferences have loaded: someone who finished setup never sees the wizard.
  const needsWelcome = ready && !setupCompleted;
  useEffect(() => {
    if (needsWelcome) void navigate({ to: '/welcome' });
  }, [needsWelcome, navigate]);

  const showing = ready && setupCompleted;
  return (
    <ScreenFrame>
      <section className={`q-home${showing ? ' is-ready' : ''}`} aria-busy={!showing}>
        {showing && (
          <div className="q-home__content">
            <p className="q-eyebrow q-home__date">{dateLineFor(now, language)}</p>
            <h1 className="q-display q-home__greeting">{greetingFor(now, language)}</h1>
            <Link to="/new" className="q-home__pill">
              <span className="q-home__pill-icon" aria-hidden="true">
                <PenLine size={20} strokeWidth={1.75} />
              </span>
              <span className="q-home__pill-text">
                <span className="q-home__pill-title">{t('home.newEntry')}</span>
                <span className="q-home__pill-sub">{t('home.newEntrySub')}</span>
              </span>
              <ArrowRight
                className="q-home__pill-arrow"
                size={18}
                strokeWidth={1.75}
                aria-hidden="true"
              />
            </Link>
          </div>
        )}
      </section>
    </ScreenFrame>
  );
}
