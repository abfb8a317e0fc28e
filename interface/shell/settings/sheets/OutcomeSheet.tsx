import { Dialog, DialogClose } from '../../../ui';
import type { OutcomeRequest } from './sheet-requests';
import './sheets.css';

interface OutcomeSheetProps {
  request: OutcomeRequest | null;
  onClose(): void;
}

/** Says what an action changed. */
export function OutcomeSheet({ request, onClose }: OutcomeSheetProps) {
  return (
    <Dialog
      lang="en"
      open={request !== null}
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
      title={request?.title ?? ''}
      description={request?.body}
    >
      {request?.items && request.items.length > 0 && (
        <section className="q-sheet__box" aria-label="What changed">
          <h3 className="q-sheet__box-title">What changed</h3>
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
            Done
          </button>
        </DialogClose>
      </footer>
    </Dialog>
  );
}
