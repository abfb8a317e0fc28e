import { X } from 'lucide-react';
import {
  useEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
} from 'react';
import { markOpener, restoreFocus, Select } from '../../ui';
import { SegmentedControl } from '../../ui/primitives/segmented';
import { defaultJournal } from '../normalise';
import type { AutoRuleKind, Journal } from '../records';
import { journalColors, topics } from '../vocabulary';
import { vocabularyIn } from '../vocabulary-text';
import { monthName } from './display';
import { shownJournalName } from '../journal-names';
import { yearFieldText, type ManagerForm } from './manager-form';
import { browserStrings } from './strings';

const ruleKinds: readonly AutoRuleKind[] = ['manual', 'year', 'month', 'topic'];

/** The manager's choices, named in the interface language. */
function useChoices() {
  const { t, language } = browserStrings.useText();
  return useMemo(() => {
    const vocabulary = vocabularyIn(language);
    return {
      kinds: ruleKinds.map((kind) => ({ value: kind, label: t(`manager.kinds.${kind}`) })),
      months: Array.from({ length: 12 }, (_, month) => ({
        value: String(month),
        label: monthName(month, language),
      })),
      topics: topics.map((topic) => ({ value: topic.id, label: vocabulary.topic(topic) })),
      colorName: (color: string) => vocabulary.color(color),
    };
  }, [t, language]);
}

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
  const { t, language } = browserStrings.useText();
  const choices = useChoices();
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
            {t('manager.title')}
          </h2>
          <p className="q-manager__line">{t('manager.line')}</p>
        </div>
        <button
          type="button"
          className="q-icon-button"
          aria-label={t('manager.close')}
          onClick={onClose}
        >
          <X size={16} strokeWidth={1.75} aria-hidden="true" />
        </button>
      </header>

      <div className="q-manager__body">
        <section className="q-manager__section">
          <h3 className="q-manager__label">{t('manager.name')}</h3>
          <input
            className="q-text-input"
            aria-label={t('manager.nameLabel')}
            value={form.name}
            maxLength={80}
            onChange={(event) => set({ name: event.target.value })}
            autoComplete="off"
            spellCheck={false}
          />
        </section>

        <section className="q-manager__section">
          <h3 className="q-manager__label">{t('manager.color')}</h3>
          <div className="q-manager__swatches">
            {journalColors.map((color) => (
              <button
                key={color}
                type="button"
                className={`q-swatch${form.color === color ? ' is-current' : ''}`}
                aria-label={choices.colorName(color)}
                aria-pressed={form.color === color}
                style={{ background: color }}
                onClick={() => set({ color })}
              />
            ))}
          </div>
        </section>

        <section className="q-manager__section">
          <h3 className="q-manager__label">{t('manager.autoRule')}</h3>
          <SegmentedControl
            label={t('manager.autoRule')}
            value={form.kind}
            options={choices.kinds}
            onValueChange={(kind) => set({ kind })}
            className="q-manager__kinds"
          />
          {(showsYear || form.kind === 'topic') && (
            <div className="q-manager__rule-fields">
              {form.kind === 'month' && (
                <Select
                  label={t('manager.month')}
                  value={String(form.month)}
                  options={choices.months}
                  onValueChange={(value) => set({ month: Number(value) })}
                />
              )}
              {showsYear && (
                <input
                  className="q-text-input q-manager__year"
                  aria-label={t('manager.year')}
                  inputMode="numeric"
                  value={form.yearText}
                  placeholder={String(new Date().getFullYear())}
                  onChange={(event) => set({ yearText: yearFieldText(event.target.value) })}
                  autoComplete="off"
                />
              )}
              {form.kind === 'topic' && (
                <Select
                  label={t('manager.topic')}
                  value={form.topicId}
                  options={choices.topics}
                  onValueChange={(topicId) => set({ topicId })}
                />
              )}
            </div>
          )}
          <p className="q-manager__hint">{t('manager.hint')}</p>
        </section>

        {!journal.isDefault && (
          <section className="q-manager__section q-manager__danger">
            {!deleting ? (
              <button
                type="button"
                className="q-manager__delete-open"
                onClick={() => setDeleting(true)}
              >
                {t('manager.deleteOpen')}
              </button>
            ) : (
              <div className="q-manager__delete">
                <p className="q-manager__label">{t('manager.moveTo')}</p>
                <Select
                  label={t('manager.moveToLabel')}
                  value={target}
                  placeholder={t('manager.chooseJournal')}
                  options={others.map((item) => ({
                    value: item.id,
                    label: shownJournalName(item, language),
                  }))}
                  onValueChange={setTargetId}
                />
                <div className="q-manager__delete-actions">
                  <button
                    type="button"
                    className="q-button q-button--quiet"
                    onClick={() => setDeleting(false)}
                  >
                    {t('manager.cancel')}
                  </button>
                  <button
                    type="button"
                    className="q-button q-button--destructive"
                    disabled={target === ''}
                    onClick={() => {
                      if (target !== '') onMoveAndDelete(target);
                    }}
                  >
                    {t('manager.moveAndDelete')}
                  </button>
                </div>
              </div>
            )}
          </section>
        )}
      </div>

      <footer className="q-manager__footer">
        <button type="button" className="q-button q-button--quiet" onClick={onClose}>
          {t('manager.cancel')}
        </button>
        <button type="button" className="q-button q-button--primary" onClick={onSave}>
          {t('manager.save')}
        </button>
      </footer>
    </aside>
  );
}
