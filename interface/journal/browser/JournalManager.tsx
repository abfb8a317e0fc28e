import { X } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import { markOpener, restoreFocus, Select } from '../../ui';
import { SegmentedControl } from '../../ui/primitives/segmented';
import { defaultJournal } from '../normalise';
import type { AutoRuleKind, Journal } from '../records';
import { colorName, journalColors, topics } from '../vocabulary';
import { monthName } from './display';
import { yearFieldText, type ManagerForm } from './manager-form';

const ruleKinds: readonly { value: AutoRuleKind; label: string }[] = [
  { value: 'manual', label: 'Manual' },
  { value: 'year', label: 'By year' },
  { value: 'month', label: 'By month' },
  { value: 'topic', label: 'By topic' },
];

const monthOptions = Array.from({ length: 12 }, (_, month) => ({
  value: String(month),
  label: monthName(month),
}));

const topicOptions = topics.map((topic) => ({ value: topic.id, label: topic.label }));

interface JournalManagerProps {
  journal: Journal;
  journals: readonly Journal[];
  form: ManagerForm;
  onForm(form: ManagerForm): void;
  onSave(): void;
  onClose(): void;
  onMoveAndDelete(targetId: string): void;
}

/** Rename, recolour, re-rule or delete one journal. Floats over the right side of the screen. */
export function JournalManager({
  journal,
  journals,
  form,
  onForm,
  onSave,
  onClose,
  onMoveAndDelete,
}: JournalManagerProps) {
  const fallbackTarget = defaultJournal(journals);
  const [deleting, setDeleting] = useState(false);
  const [targetId, setTargetId] = useState(
    fallbackTarget && fallbackTarget.id !== journal.id ? fallbackTarget.id : '',
  );
  const others = journals.filter((item) => item.id !== journal.id);
  // A target that has since gone counts as none.
  const target = others.some((item) => item.id === targetId) ? targetId : '';

  // Keyboard users land in the panel when it opens, and back on the control that opened it
  // when it closes (unless the focus went elsewhere on purpose, to a journal row pressed).
  const panel = useRef<HTMLElement>(null);
  useEffect(() => {
    const opener = markOpener();
    panel.current?.focus();
    return () => {
      const active = document.activeElement;
      if (!active || active === document.body) restoreFocus(opener);
    };
  }, []);

  // Tab and Shift+Tab go round the panel's own controls, as in any modal dialog.
  const onPanelKey = (event: ReactKeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Tab' || !panel.current) return;
    const controls = Array.from(
      panel.current.querySelectorAll<HTMLElement>(
        'button, input, select, textarea, a[href], [tabindex]:not([tabindex="-1"])',
      ),
    ).filter((control) => !control.matches(':disabled') && control.getClientRects().length > 0);
    const first = controls[0];
    const last = controls[controls.length - 1];
    if (!first || !last) return;
    const active = document.activeElement;
    if (event.shiftKey && (active === first || active === panel.current)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && active === last) {
      event.preventDefault();
      first.focus();
    }
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const set = (changes: Partial<ManagerForm>) => onForm({ ...form, ...changes });
  const showsYear = form.kind === 'year' || form.kind === 'month';

  return (
    <aside
      ref={panel}
      className="q-manager"
      role="dialog"
      aria-modal="true"
      aria-labelledby="q-manager-title"
      tabIndex={-1}
      onKeyDown={onPanelKey}
    >
      <header className="q-manager__header">
        <div>
          <h2 id="q-manager-title" className="q-manager__title">
            Manage journal
          </h2>
          <p className="q-manager__line">
            Rename, recolor, or set how this journal auto-claims entries.
          </p>
        </div>
        <button
          type="button"
          className="q-icon-button"
          aria-label="Close journal manager"
          onClick={onClose}
        >
          <X size={16} strokeWidth={1.75} aria-hidden="true" />
        </button>
      </header>

      <div className="q-manager__body">
        <section className="q-manager__section">
          <h3 className="q-manager__label">Name</h3>
          <input
            className="q-text-input"
            aria-label="Journal name"
            value={form.name}
            maxLength={80}
            onChange={(event) => set({ name: event.target.value })}
            autoComplete="off"
            spellCheck={false}
          />
        </section>

        <section className="q-manager__section">
          <h3 className="q-manager__label">Color</h3>
          <div className="q-manager__swatches">
            {journalColors.map((color) => (
              <button
                key={color}
                type="button"
                className={`q-swatch${form.color === color ? ' is-current' : ''}`}
                aria-label={colorName(color)}
                aria-pressed={form.color === color}
                style={{ background: color }}
                onClick={() => set({ color })}
              />
            ))}
          </div>
        </section>

        <section className="q-manager__section">
          <h3 className="q-manager__label">Auto-rule</h3>
          <SegmentedControl
            label="Auto-rule"
            value={form.kind}
            options={ruleKinds}
            onValueChange={(kind) => set({ kind })}
            className="q-manager__kinds"
          />
          {(showsYear || form.kind === 'topic') && (
            <div className="q-manager__rule-fields">
              {form.kind === 'month' && (
                <Select
                  label="Auto-rule month"
                  value={String(form.month)}
                  options={monthOptions}
                  onValueChange={(value) => set({ month: Number(value) })}
                />
              )}
              {showsYear && (
                <input
                  className="q-text-input q-manager__year"
                  aria-label="Auto-rule year"
                  inputMode="numeric"
                  value={form.yearText}
                  placeholder={String(new Date().getFullYear())}
                  onChange={(event) => set({ yearText: yearFieldText(event.target.value) })}
                  autoComplete="off"
                />
              )}
              {form.kind === 'topic' && (
                <Select
                  label="Auto-rule topic"
                  value={form.topicId}
                  options={topicOptions}
                  onValueChange={(topicId) => set({ topicId })}
                />
              )}
            </div>
          )}
          <p className="q-manager__hint">
            Rules are matched in priority: topic → month → year → default.
          </p>
        </section>

        {!journal.isDefault && (
          <section className="q-manager__section q-manager__danger">
            {!deleting ? (
              <button
                type="button"
                className="q-manager__delete-open"
                onClick={() => setDeleting(true)}
              >
                Delete this journal…
              </button>
            ) : (
              <div className="q-manager__delete">
                <p className="q-manager__label">Move existing entries to:</p>
                <Select
                  label="Move existing entries to"
                  value={target}
                  placeholder="Choose a journal"
                  options={others.map((item) => ({ value: item.id, label: item.name }))}
                  onValueChange={setTargetId}
                />
                <div className="q-manager__delete-actions">
                  <button
                    type="button"
                    className="q-button q-button--quiet"
                    onClick={() => setDeleting(false)}
                  >
                    Cancel
                  </button>
                  <button
                    type="button"
                    className="q-button q-button--destructive"
                    disabled={target === ''}
                    onClick={() => {
                      if (target !== '') onMoveAndDelete(target);
                    }}
                  >
                    Move &amp; delete
                  </button>
                </div>
              </div>
            )}
          </section>
        )}
      </div>

      <footer className="q-manager__footer">
        <button type="button" className="q-button q-button--quiet" onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onSave}>
          Save
        </button>
      </footer>
    </aside>
  );
}
