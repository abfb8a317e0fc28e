import { useState } from 'react';
import { isUsablePassphrase } from '../../../ai/data-tools';
import { Dialog, DialogClose, QuietTextField } from '../../../ui';
import type { PassphraseRequest } from './sheet-requests';
import { sheetStrings } from './strings';
import './sheets.css';

interface PassphraseSheetProps {
  request: PassphraseRequest | null;
  onClose(): void;
  /** Called with the passphrase exactly as typed; the caller closes and acts. */
  onSubmit(request: PassphraseRequest, passphrase: string): void;
}

/**
 * Asks for a backup passphrase. The form lives only while the sheet is open, so every request
 * starts with an empty field.
 */
export function PassphraseSheet({ request, onClose, onSubmit }: PassphraseSheetProps) {
  return (
    <Dialog
      open={request !== null}
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
      title={request?.title ?? ''}
      description={request?.body}
    >
      {request && <PassphraseForm key={request.title} request={request} onSubmit={onSubmit} />}
    </Dialog>
  );
}

function PassphraseForm({
  request,
  onSubmit,
}: {
  request: PassphraseRequest;
  onSubmit: PassphraseSheetProps['onSubmit'];
}) {
  const [passphrase, setPassphrase] = useState('');
  const ready = isUsablePassphrase(passphrase);
  const submit = () => {
    if (ready) onSubmit(request, passphrase);
  };
  const { t } = sheetStrings.useText();
  const label = request.label || t('passphrase');
  return (
    <div className="q-sheet__form">
      <div className="q-sheet__field">
        <span className="q-sheet__label" aria-hidden="true">
          {label}
        </span>
        <QuietTextField
          value={passphrase}
          onChange={setPassphrase}
          label={label}
          secret
          commitOnEnter
          onCommit={submit}
          // A passphrase is used whole, however long: a silent cut would lock the backup away.
          maxLength={Number.POSITIVE_INFINITY}
        />
        <p className="q-sheet__hint">{t('passphraseHint')}</p>
      </div>
      <footer className="q-dialog__actions">
        <DialogClose>
          <button type="button" className="q-button q-button--quiet">
            {t('cancel')}
          </button>
        </DialogClose>
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={!ready}
          onClick={submit}
        >
          {request.actionLabel}
        </button>
      </footer>
    </div>
  );
}
