import { Check, Plus } from 'lucide-react';
import { useEffect, useId, useState } from 'react';
import { QuietTextField, useLanguage } from '../../../ui';
import { shownJournalName } from '../../journal-names';
import { PopoverPanel } from '../../../ui/primitives/popover-panel';
import type { Journal } from '../../records';
import { useJournals } from '../../store';
import { journalColors } from '../../vocabulary';
import { vocabularyIn } from '../../vocabulary-text';
import type { MenuControl } from '../open-menu';
import { entryStrings } from '../strings';
import { fillPlaceholders } from '../../../ui';

interface JournalPickerProps extends MenuControl {
  /** The journal chosen by hand; undefined means automatic filing. */
  journalId: string | undefined;
  /** The journal automatic filing picks for the entry's date and topics. */
  autoJournal: Journal;
  onChange(journalId: string | undefined): void;
}

function NewJournalForm({
  onCancel,
  onCreate,
}: {
  onCancel(): void;
  onCreate(journal: Journal): void;
}) {
  const et = entryStrings.useTable();
  const colors = vocabularyIn(useLanguage().language);
  const { createJournal } = useJournals();
  const [name, setName] = useState('');
  const [color, setColor] = useState(journalColors[0]!);
  const nameId = useId();
  // The form replaces the list the pointer was on: the name field takes the keys at once.
  useEffect(() => document.getElementById(nameId)?.focus(), [nameId]);
  const create = () => {
    const trimmed = name.trim();
    if (trimmed === '') return;
    onCreate(createJournal({ name: trimmed, color, autoRule: { kind: 'manual' } }));
  };
  return (
    <div className="quenby-panel quenby-journal-form">
      <h2 className="quenby-panel__title">{et.journalPicker.newJournal}</h2>
      <div className="quenby-panel__row">
        <QuietTextField
          value={name}
          onChange={setName}
          id={nameId}
          label={et.journalPicker.nameLabel}
          placeholder={et.journalPicker.namePlaceholder}
          commitOnEnter
          onCommit={create}
        />
      </div>
      <div className="quenby-swatches">
        {journalColors.map((swatch) => (
          <button
            key={swatch}
            type="button"
            className="quenby-swatch"
            aria-label={colors.color(swatch)}
            aria-pressed={swatch === color}
            style={{ background: swatch }}
            onClick={() => setColor(swatch)}
          />
        ))}
      </div>
      <div className="quenby-panel__actions">
        <button type="button" className="q-button q-button--quiet" onClick={onCancel}>
          {et.journalPicker.cancel}
        </button>
        <button
          type="button"
          className="q-button q-button--primary"
          disabled={name.trim() === ''}
          onClick={create}
        >
          {et.journalPicker.create}
        </button>
      </div>
    </div>
  );
}

export function JournalPicker({
  journalId,
  autoJournal,
  onChange,
  open,
  onOpenChange,
}: JournalPickerProps) {
  const et = entryStrings.useTable();
  const { journals } = useJournals();
  const [creating, setCreating] = useState(false);
  const chosen = journalId === undefined ? undefined : journals.find((j) => j.id === journalId);
  const shown = chosen ?? autoJournal;
  const { language } = useLanguage();
  const shownName = shownJournalName(shown, language);
  const choose = (id: string | undefined) => {
    onChange(id);
    onOpenChange(false);
  };
  return (
    <PopoverPanel
      open={open}
      onOpenChange={(next) => {
        if (!next) setCreating(false);
        onOpenChange(next);
      }}
      label={et.journalPicker.label}
      trigger={
        <button
          type="button"
          className="quenby-pill"
          aria-label={fillPlaceholders(et.journalPicker.current, { name: shownName })}
        >
          <span className="quenby-dot" style={{ background: shown.color }} aria-hidden="true" />
          {shownName}
          {journalId === undefined && <span className="quenby-tag">{et.journalPicker.auto}</span>}
        </button>
      }
    >
      {creating ? (
        <NewJournalForm
          onCancel={() => setCreating(false)}
          onCreate={(journal) => {
            setCreating(false);
            choose(journal.id);
          }}
        />
      ) : (
        <ul className="quenby-options quenby-journal-options">
          <li>
            <button
              type="button"
              className="quenby-option"
              aria-pressed={journalId === undefined}
              onClick={() => choose(undefined)}
            >
              <span
                className="quenby-dot"
                style={{ background: autoJournal.color }}
                aria-hidden="true"
              />
              <span className="quenby-option__label">
                {fillPlaceholders(et.journalPicker.autoOption, {
                  name: shownJournalName(autoJournal, language),
                })}
              </span>
              <Check
                size={15}
                className="quenby-option__check"
                style={{ visibility: journalId === undefined ? 'visible' : 'hidden' }}
                aria-hidden="true"
              />
            </button>
          </li>
          {journals.map((journal) => (
            <li key={journal.id}>
              <button
                type="button"
                className="quenby-option"
                aria-pressed={journal.id === journalId}
                onClick={() => choose(journal.id)}
              >
                <span
                  className="quenby-dot"
                  style={{ background: journal.color }}
                  aria-hidden="true"
                />
                <span className="quenby-option__label">{shownJournalName(journal, language)}</span>
                <Check
                  size={15}
                  className="quenby-option__check"
                  style={{ visibility: journal.id === journalId ? 'visible' : 'hidden' }}
                  aria-hidden="true"
                />
              </button>
            </li>
          ))}
          <li>
            <button
              type="button"
              className="quenby-option quenby-option--create"
              onClick={() => setCreating(true)}
            >
              <Plus size={15} className="quenby-option__icon" aria-hidden="true" />
              <span className="quenby-option__label">{et.journalPicker.newJournal}</span>
            </button>
          </li>
        </ul>
      )}
    </PopoverPanel>
  );
}
