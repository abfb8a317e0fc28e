import { X } from 'lucide-react';
import { Sentence } from '../../ui';
import { nudgeStrings } from './strings';
import type { ShownNudge } from './use-nudges';

interface NudgeCardProps {
  nudge: ShownNudge;
  onDismiss(): void;
  onAdd(): void;
}

/** One nudge (or the sentence a failure left) above Tamsel, to add to the entry or let go. */
export function NudgeCard({ nudge, onDismiss, onAdd }: NudgeCardProps) {
  const { t } = nudgeStrings.useText();
  return (
    <section className="q-nudge-card" role="status" aria-label={t('cardName')}>
      <header className="q-nudge-card__header">
        <span className="q-nudge-card__label">
          {'Tamsel · '}
          {nudge.label}
        </span>
        <button
          type="button"
          className="q-nudge-card__close"
          aria-label={t('dismiss')}
          onClick={onDismiss}
        >
          <X size={14} aria-hidden="true" />
        </button>
      </header>
      <p className="q-nudge-card__text">
        {nudge.failure ? <Sentence text={nudge.text} /> : nudge.text}
      </p>
      <p className="q-nudge-card__note">{t('cardNote')}</p>
      <footer className="q-nudge-card__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onDismiss}>
          {t('notThisOne')}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onAdd}>
          {t('addToEntry')}
        </button>
      </footer>
    </section>
  );
}
