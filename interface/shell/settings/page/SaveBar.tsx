import { Check } from 'lucide-react';
import { useSettingsDraft } from '../draft';
import { settingsPageStrings } from './strings';

/** Shown while the draft has changes, and for a moment after they were applied. */
export function SaveBar() {
  const { isDirty, justSaved, apply, discard } = useSettingsDraft();
  const texts = settingsPageStrings.useTable();
  if (!isDirty && !justSaved) return null;
  return (
    <div className="q-save-bar" role="status">
      <p className="q-save-bar__state">
        {isDirty ? (
          <>
            <span className="q-save-bar__dot" aria-hidden="true" />
            {texts.unsaved}
          </>
        ) : (
          <>
            <Check size={15} strokeWidth={2} aria-hidden="true" />
            {texts.saved}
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
          {texts.discard}
        </button>
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={!isDirty}
          onClick={apply}
        >
          {texts.apply}
        </button>
      </div>
    </div>
  );
}
