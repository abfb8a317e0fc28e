import { X } from 'lucide-react';
import { nudgeTexts } from './nudge-texts';
import type { ShownNudge } from './use-nudges';

interface NudgeCardProps {
  nudge: ShownNudge;
  onDismiss(): void;
  onAdd(): void;
}

/** One nudge (or the sentence a failure left) above Tamsel, to add to the entry or let go. */
export function NudgeCard({ nudge, onDismiss, onAdd }: NudgeCardProps) {
  return (
    <section className="q-nudge-card" role="status" aria-label="Tamsel's nudge" lang="en">
      <header className="q-nudge-card__header">
        <span className="q-nudge-card__label">
          {nudgeTexts.cardLabelPrefix}
          {nudge.label}
        </span>
        <button
          type="button"
          className="q-nudge-card__close"
          aria-label={nudgeTexts.dismiss}
          onClick={onDismiss}
        >
          <X size={14} aria-hidden="true" />
        </button>
      </header>
      <p className="q-nudge-card__text">{nudge.text}</p>
      <p className="q-nudge-card__note">{nudgeTexts.cardNote}</p>
      <footer className="q-nudge-card__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onDismiss}>
          {nudgeTexts.notThisOne}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onAdd}>
          {nudgeTexts.addToEntry}
        </button>
      </footer>
    </section>
  );
}
