import { useMemo } from 'react';
import { Dialog } from '../../ui';
import { approvedRequestText, type AiRequestDraft } from '../context';
import {
  confirmLabel,
  consentDescription,
  consentSummary,
  consentTexts,
  consentTiles,
  consentTitle,
  type ConsentMode,
} from './consent-texts';
import './consent.css';

export interface ConsentDialogProps {
  /** The draft waiting for consent; nothing is shown without one. */
  draft: AiRequestDraft | null;
  open: boolean;
  mode: ConsentMode;
  /** Also called when the dialog is closed any other way. */
  onCancel(): void;
  onConfirm(): void;
  /** Absent when there is no local profile: the action is then shown disabled. */
  onUseLocal?: () => void;
}

/**
 * Asks before anything goes to a cloud provider, showing exactly the text that will be sent:
 * the approved request text of the draft, the same string the request carries.
 */
export function ConsentDialog({
  draft,
  open,
  mode,
  onCancel,
  onConfirm,
  onUseLocal,
}: ConsentDialogProps) {
  const approvedText = useMemo(() => (draft ? approvedRequestText(draft) : ''), [draft]);
  if (!draft) return null;
  return (
    <Dialog
      lang="en"
      open={open}
      onOpenChange={(next) => {
        if (!next) onCancel();
      }}
      title={consentTitle(mode)}
      description={consentDescription(mode)}
      className="q-consent"
    >
      <dl className="q-consent__tiles">
        {consentTiles(draft).map((tile) => (
          <div key={tile.label} className="q-consent__tile">
            <dt>{tile.label}</dt>
            <dd>{tile.value}</dd>
          </div>
        ))}
      </dl>
      <p className="q-consent__summary">{consentSummary(draft, mode)}</p>
      {draft.warnings.length > 0 && (
        <p className="q-consent__warnings" role="note">
          {draft.warnings.join(' ')}
        </p>
      )}
      <pre
        className="q-consent__text"
        data-testid="approved-request-text"
        aria-label={consentTexts.approvedTextLabel}
        tabIndex={0}
      >
        {approvedText}
      </pre>
      <footer className="q-consent__actions">
        <button
          type="button"
          className="q-button q-button--quiet q-consent__local"
          disabled={!onUseLocal}
          onClick={onUseLocal}
        >
          {consentTexts.useLocal}
        </button>
        <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
          {consentTexts.cancel}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onConfirm}>
          {confirmLabel(mode)}
        </button>
      </footer>
    </Dialog>
  );
}
