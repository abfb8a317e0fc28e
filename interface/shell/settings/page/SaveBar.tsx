import { Check } from 'lucide-react';
import { useSettingsDraft } from '../draft';

/** Shown while the draft has changes, and for a moment after they were applied. */
export function SaveBar() {
  const { isDirty, justSaved, apply, discard } = useSettingsDraft();
  if (!isDirty && !justSaved) return null;
  return (
    <div className="q-save-bar" role="status">
      <p className="q-save-bar__state">
        {isDirty ? (
          <>
            <span className="q-save-bar__dot" aria-hidden="true" />
            You have unsaved changes.
          </>
        ) : (
          <>
            <Check size={15} strokeWidth={2} aria-hidden="true" />
            Saved.
          </>
        )}
      </p>
      <div className="q-save-bar__buttons">
        <button
          type="button"
          className="q-button q-button--quiet"
          disabled={!isDirty}
          onClick={discard}
        >
          Discard
        </button>
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={!isDirty}
          onClick={apply}
        >
          Apply
        </button>
      </div>
    </div>
  );
}
