import { AlertDialog } from '../../../ui';
import type { ConfirmationRequest } from './sheet-requests';
import { sheetStrings } from './strings';
import './sheets.css';

interface ConfirmationSheetProps {
  request: ConfirmationRequest | null;
  onClose(): void;
  /** Called instead of closing when the user confirms; the caller closes and acts. */
  onConfirm(request: ConfirmationRequest): void;
}

/** Asks before a clean-up, a deletion or a restore; focus starts on "Cancel". */
export function ConfirmationSheet({ request, onClose, onConfirm }: ConfirmationSheetProps) {
  const { t } = sheetStrings.useText();
  return (
    <AlertDialog
      open={request !== null}
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
      title={request?.title ?? ''}
      description={request?.body ?? ''}
      cancelLabel={t('cancel')}
      actionLabel={request?.confirmLabel ?? ''}
      destructive={request?.destructive ?? false}
      onAction={() => {
        if (request) onConfirm(request);
      }}
    >
      {request && (
        <section className="q-sheet__box" aria-label={t('affects')}>
          <h3 className="q-sheet__box-title">{t('affects')}</h3>
          <ul className="q-sheet__list">
            {request.items.map((item) => (
              <li key={item}>{item}</li>
            ))}
          </ul>
          <p className="q-sheet__note">{request.note}</p>
        </section>
      )}
    </AlertDialog>
  );
}
