import { X } from 'lucide-react';
import { setupTexts } from './setup-texts';

interface FormFooterProps {
  busy: boolean;
  canSave: boolean;
  onCancel(): void;
  onSave(): void;
}

/** Cancel (nothing saved) and "Test and save". */
export function FormFooter({ busy, canSave, onCancel, onSave }: FormFooterProps) {
  return (
    <footer className="q-provider-form__footer">
      <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
        <X size={14} aria-hidden="true" />
        {setupTexts.cancel}
      </button>
      <button
        type="button"
        className="q-button q-button--primary"
        disabled={!canSave}
        onClick={onSave}
      >
        {busy ? setupTexts.testing : setupTexts.testAndSave}
      </button>
    </footer>
  );
}
