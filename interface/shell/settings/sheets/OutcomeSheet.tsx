import { Dialog, DialogClose } from '../../../ui';
import type { OutcomeRequest } from './sheet-requests';
import { sheetStrings } from './strings';
import './sheets.css';

interface OutcomeSheetProps {
  request: OutcomeRequest | null;
  onClose(): void;
}

/** Says what an action changed. */
export function OutcomeSheet({ request, onClose }: OutcomeSheetProps) {
  const { t } = sheetStrings.useText();
  return (
    <Dialog
      open={request !== null}
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
      title={request?.title ?? ''}
      description={request?.body}
    >
      {request?.items && request.items.length > 0 && (
        <section className="q-sheet__box" aria-label={t('whatChanged')}>
          <h3 className="q-sheet__box-title">{t('whatChanged')}</h3>
          <ul className="q-sheet__list">
            {request.items.map((item) => (
              <li key={item}>{item}</li>
            ))}
          </ul>
        </section>
      )}
      <footer className="q-dialog__actions">
        <DialogClose>
          <button type="button" className="q-button q-button--primary">
            {t('done')}
          </button>
        </DialogClose>
      </footer>
    </Dialog>
  );
}
