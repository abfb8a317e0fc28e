import { useNavigate } from '@tanstack/react-router';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useAiPrefs } from '../../ai';
import { announce } from '../../ui';
import { useReadyCloudProfiles } from '../settings/helpers';
import { WelcomeStep } from './steps';
import { welcomeStrings } from './strings';
import { welcomeStepCount } from './welcome-texts';
import './welcome.css';

// Enter on these does their own job (a button presses itself); the screen leaves it to them.
const pressable =
  'button, a[href], summary, [role="button"], [role="switch"], [role="tab"], [role="radio"], [role="checkbox"], [role="option"], [role="menuitem"]';

// Controls whose arrow keys are their own: a text box moves its caret, a radio group or a tab
// list its choice.
const arrowOwners =
  '[role="radio"], [role="tab"], [role="option"], [role="menuitem"], [role="slider"]';

/** Keys the screen listens for anywhere in the window, unless a field or a dialog has them. */
export function keyTarget(event: KeyboardEvent): 'ignore' | 'pressable' | 'screen' {
  if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)
    return 'ignore';
  const target = event.target;
  if (!(target instanceof Element)) return 'screen';
  if (
    target.closest(
      'input, textarea, select, [contenteditable="true"], [role="textbox"], [role="dialog"]',
    )
  )
    return 'ignore';
  if (event.key.startsWith('Arrow') && target.closest(arrowOwners)) return 'ignore';
  return target.closest(pressable) ? 'pressable' : 'screen';
}

/** The first-run screen: nine short steps, then home. */
export function WelcomeWizard() {
  const { ready, completeSetup, prefs } = useAiPrefs();
  // Asked once the wizard opens, so step 8 knows which cloud providers can be chosen.
  const { ready: readyCloud } = useReadyCloudProfiles(prefs.cloudProviders);
  const navigate = useNavigate();
  const { t } = welcomeStrings.useText();
  const progress = useCallback(
    (at: number) => t('frame.progress', { step: at, count: welcomeStepCount }),
    [t],
  );
  const [step, setStep] = useState(1);
  // Which way the step's content slides in: up when moving on (or staying), down when going back.
  const [direction, setDirection] = useState<'up' | 'down'>('up');
  // Step 3 hands its save here, so Continue (and Enter) store the name before moving on.
  const saveNameRef = useRef<(() => void) | null>(null);

  const finish = useCallback(() => {
    if (!ready) return;
    completeSetup();
    void navigate({ to: '/' });
  }, [ready, completeSetup, navigate]);

  const next = useCallback(() => {
    if (step >= welcomeStepCount) {
      finish();
      return;
    }
    if (step === 3) saveNameRef.current?.();
    setDirection('up');
    setStep(step + 1);
  }, [step, finish]);

  const back = useCallback(() => {
    if (step <= 1) return;
    setDirection('down');
    setStep(step - 1);
  }, [step]);

  // A new step is read out, with its heading, wherever the focus is.
  const firstStep = useRef(true);
  useEffect(() => {
    if (firstStep.current) {
      firstStep.current = false;
      return;
    }
    const heading = document.getElementById('welcome-heading')?.textContent?.trim();
    announce(heading ? `${progress(step)}: ${heading}` : progress(step));
  }, [step, progress]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const target = keyTarget(event);
      if (target === 'ignore') return;
      if (event.key === 'Enter' && target === 'screen') {
        event.preventDefault();
        next();
      } else if (event.key === 'ArrowRight') {
        event.preventDefault();
        next();
      } else if (event.key === 'ArrowLeft' && step > 1) {
        event.preventDefault();
        back();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [next, back, step]);

  const last = step === welcomeStepCount;
  return (
    <div className="q-welcome q-mesh">
      <header className="q-welcome__header">
        <span className="q-display q-welcome__brand">Quenby</span>
        <div
          className="q-welcome__bars"
          role="progressbar"
          aria-label={progress(step)}
          aria-valuemin={1}
          aria-valuemax={welcomeStepCount}
          aria-valuenow={step}
          aria-valuetext={progress(step)}
        >
          {Array.from({ length: welcomeStepCount }, (_, index) => {
            const at = index + 1;
            const state = at === step ? 'is-current' : at < step ? 'is-done' : 'is-later';
            return <span key={at} className={`q-welcome__bar ${state}`} />;
          })}
        </div>
        <div className="q-welcome__header-end">
          {last ? (
            <span className="q-welcome__spacer" />
          ) : (
            <button
              type="button"
              className="q-button q-button--quiet q-welcome__skip"
              disabled={!ready}
              onClick={finish}
            >
              {t('frame.skip')}
            </button>
          )}
        </div>
      </header>

      <main className="q-welcome__body">
        <div key={step} className={`q-welcome__step is-${direction}`}>
          <WelcomeStep
            step={step}
            saveNameRef={saveNameRef}
            onNameEnter={next}
            readyCloud={readyCloud}
          />
        </div>
      </main>

      <footer className="q-welcome__footer">
        <div className="q-welcome__footer-start">
          {step > 1 && (
            <button type="button" className="q-button q-button--quiet" onClick={back}>
              {t('frame.back')}
            </button>
          )}
        </div>
        <p className="q-welcome__hint">{t('frame.hint')}</p>
        <div className="q-welcome__footer-end">
          <button
            type="button"
            className="q-button q-button--primary q-welcome__next"
            disabled={last && !ready}
            onClick={next}
          >
            {last ? t('frame.finish') : t('frame.next')}
          </button>
        </div>
      </footer>
    </div>
  );
}
