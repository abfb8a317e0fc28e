import { FileUp } from 'lucide-react';
import { Dialog, DialogClose } from '../../../ui';
import type { DropZoneRequest } from './sheet-requests';
import { sheetStrings } from './strings';
import { useFileDrop } from './use-file-drop';
import './sheets.css';

interface DropZoneSheetProps {
  request: DropZoneRequest | null;
  onClose(): void;
}

/** Takes one backup file, dropped or chosen. */
export function DropZoneSheet({ request, onClose }: DropZoneSheetProps) {
  const { t } = sheetStrings.useText();
  const { dragging, handlers, reset } = useFileDrop((transfer) => {
    const files = Array.from(transfer?.files ?? []);
    if (files.length > 0) request?.onFiles(files);
  });
  const action = request?.destructive ? 'q-button--destructive' : 'q-button--primary';
  return (
    <Dialog
      open={request !== null}
      onOpenChange={(open) => {
        if (!open) {
          reset();
          onClose();
        }
      }}
      title={request?.title ?? ''}
      description={request?.body}
      className="q-sheet--wide"
    >
      {request && (
        // The whole sheet takes a drop, so a file let go beside the area is not opened by the page.
        <div className="q-drop-sheet" {...handlers}>
          <button
            type="button"
            className={`q-drop${dragging ? ' is-dragging' : ''}${request.destructive ? ' is-destructive' : ''}`}
            onClick={request.onBrowse}
          >
            <FileUp className="q-drop__icon" size={28} strokeWidth={1.5} aria-hidden="true" />
            <span className="q-drop__title">{dragging ? t('dropHere') : request.actionLabel}</span>
            <span className="q-drop__line">{t('dropOne')}</span>
            <span className="q-drop__chip">{request.acceptLabel}</span>
          </button>
          <section className="q-sheet__box" aria-label={t('beforeImporting')}>
            <h3 className="q-sheet__box-title">{t('beforeImporting')}</h3>
            <ul className="q-sheet__list">
              {request.hints.map((hint) => (
                <li key={hint}>{hint}</li>
              ))}
            </ul>
          </section>
          <footer className="q-dialog__actions">
            <DialogClose>
              <button type="button" className="q-button q-button--quiet">
                {t('cancel')}
              </button>
            </DialogClose>
            <button type="button" className={`q-button ${action}`} onClick={request.onBrowse}>
              {request.actionLabel}
            </button>
          </footer>
        </div>
      )}
    </Dialog>
  );
}
