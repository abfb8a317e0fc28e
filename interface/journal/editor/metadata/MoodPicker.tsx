import { Check, Smile, X } from 'lucide-react';
import { useState } from 'react';
import { QuietTextField } from '../../../ui';
import { PopoverPanel } from '../../../ui/primitives/popover-panel';
import { moodFor, type Mood } from '../../vocabulary';
import type { MenuControl } from '../open-menu';
import { allMoods, newCustomMood, toggleId } from './custom-tags';
import { entryStrings } from '../strings';
import { useVocabulary } from '../../vocabulary-text';
import { fillPlaceholders } from '../../../ui';

interface MoodPickerProps extends MenuControl {
  moodIds: readonly string[];
  customMoods: readonly Mood[];
  onChange(moodIds: string[]): void;
  /** A new custom mood joins the screen's list (and is chosen through `onChange`). */
  onAddCustom(mood: Mood): void;
}

export function MoodPicker({
  moodIds,
  customMoods,
  onChange,
  onAddCustom,
  open,
  onOpenChange,
}: MoodPickerProps) {
  const vocabulary = useVocabulary();
  const et = entryStrings.useTable();
  const [text, setText] = useState('');
  const add = () => {
    if (text.trim() === '') return;
    const mood = newCustomMood(text, customMoods);
    setText('');
    if (!mood) return;
    onAddCustom(mood);
    onChange([...moodIds, mood.id]);
  };
  const chosen = moodIds.map((id) => customMoods.find((mood) => mood.id === id) ?? moodFor(id));
  return (
    <div className="quenby-meta-group">
      <PopoverPanel
        open={open}
        onOpenChange={onOpenChange}
        label={et.moods.label}
        trigger={
          <button type="button" className="quenby-pill quenby-pill--dashed">
            <Smile size={15} className="quenby-pill__icon" aria-hidden="true" />
            {et.moods.add}
          </button>
        }
      >
        <div className="quenby-panel">
          <h2 className="quenby-panel__title">{et.moods.question}</h2>
          <div className="quenby-choices">
            {allMoods(customMoods).map((mood) => {
              const on = moodIds.includes(mood.id);
              return (
                <button
                  key={mood.id}
                  type="button"
                  className="quenby-choice"
                  aria-pressed={on}
                  onClick={() => onChange(toggleId(moodIds, mood.id))}
                >
                  <span
                    className="quenby-dot"
                    style={{ background: mood.color }}
                    aria-hidden="true"
                  />
                  {vocabulary.mood(mood)}
                  {on && <Check size={13} aria-hidden="true" />}
                </button>
              );
            })}
          </div>
          <div className="quenby-panel__row">
            <QuietTextField
              value={text}
              onChange={setText}
              label={et.moods.customLabel}
              placeholder={et.moods.customPlaceholder}
              commitOnEnter
              onCommit={add}
            />
            <button
              type="button"
              className="q-button q-button--primary quenby-panel__add"
              disabled={text.trim() === ''}
              onClick={add}
            >
              {et.moods.addCustom}
            </button>
          </div>
        </div>
      </PopoverPanel>
      {chosen.map((mood) => (
        <span key={mood.id} className="quenby-chip">
          <span className="quenby-dot" style={{ background: mood.color }} aria-hidden="true" />
          {vocabulary.mood(mood)}
          <button
            type="button"
            className="quenby-chip__remove"
            aria-label={fillPlaceholders(et.moods.remove, { name: vocabulary.mood(mood) })}
            onClick={() => onChange(moodIds.filter((id) => id !== mood.id))}
          >
            <X size={13} aria-hidden="true" />
          </button>
        </span>
      ))}
    </div>
  );
}
