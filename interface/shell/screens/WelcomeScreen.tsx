import { useNavigate } from '@tanstack/react-router';
import { useAiPrefs } from '../../ai';
import './screens.css';

/** The first screen of a new workspace, until the full welcome wizard takes its place. */
export function WelcomeScreen() {
  const { completeSetup, ready } = useAiPrefs();
  const navigate = useNavigate();
  return (
    <main className="q-notice q-mesh">
      <section className="q-notice__card">
        <p className="q-eyebrow">Welcome</p>
        <h1 className="q-display q-notice__title q-welcome__title">A quiet place to write.</h1>
        <p className="q-notice__text">
          Quenby keeps your journal on this computer, encrypted. AI stays off until you invite it.
        </p>
        <div className="q-notice__actions">
          <button
            type="button"
            className="q-button q-button--primary"
            disabled={!ready}
            onClick={() => {
              completeSetup();
              void navigate({ to: '/' });
            }}
          >
            Begin
          </button>
        </div>
      </section>
    </main>
  );
}
