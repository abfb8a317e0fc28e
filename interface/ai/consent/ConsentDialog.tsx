import { useMemo } from 'react';
import { Dialog, useSentence } from '../../ui';
import { approvedRequestText, type AiRequestDraft } from '../context';
import {
  confirmLabel,
  consentDescription,
  consentSummary,
  consentTiles,
  consentTitle,
  type ConsentMode,
} from './consent-texts';
import { consentStrings } from './strings';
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
  const text = consentStrings.useText();
  const say = useSentence();
  const { language } = text;
  if (!draft) return null;
  // The warnings are the draft's own English sentences, shown in the interface language.
  const warnings = draft.warnings.map((warning) => say(warning));
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next) onCancel();
      }}
      title={consentTitle(mode, language)}
      description={consentDescription(mode, language)}
      className="q-consent"
    >
      <dl className="q-consent__tiles">
        {consentTiles(draft, language).map((tile) => (
          <div key={tile.label} className="q-consent__tile">
            <dt>{tile.label}</dt>
            <dd>{tile.value}</dd>
          </div>
        ))}
      </dl>
      <p className="q-consent__summary">{consentSummary(draft, mode, language)}</p>
      {warnings.length > 0 && (
        <p className="q-consent__warnings" role="note">
          {warnings.every((warning) => warning.lang === language)
            ? warnings.map((warning) => warning.text).join(' ')
            : warnings.map((warning, at) => (
                <span key={at} lang={warning.lang}>
                  {at > 0 ? ' ' : ''}
                  {warning.text}
                </span>
              ))}
        </p>
      )}
      <pre
        className="q-consent__text"
        data-testid="approved-request-text"
        aria-label={text.t('approvedTextLabel')}
        // The text exactly as it will be sent, which is never translated.
        lang="en"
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
          {text.t('useLocal')}
        </button>
        <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
          {text.t('cancel')}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onConfirm}>
          {confirmLabel(mode, language)}
        </button>
      </footer>
    </Dialog>
  );
}
