import { X } from 'lucide-react';
import { providerStrings } from './strings';

interface FormFooterProps {
  busy: boolean;
  canSave: boolean;
  onCancel(): void;
  onSave(): void;
}

/** Cancel (nothing saved) and "Test and save". */
export function FormFooter({ busy, canSave, onCancel, onSave }: FormFooterProps) {
  const texts = providerStrings.useTable();
  return (
    <footer className="q-provider-form__footer">
      <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
        <X size={14} aria-hidden="true" /> {texts.cancel}
      </button>
      <button
        type="button"
        className="q-button q-button--primary"
        disabled={!canSave}
        onClick={onSave}
      >
        {busy ? texts.testing : texts.testAndSave}
      </button>
    </footer>
  );
}
