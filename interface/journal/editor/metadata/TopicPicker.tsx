import { Check, Hash, Plus, X } from 'lucide-react';
import { useState } from 'react';
import { QuietTextField } from '../../../ui';
import { PopoverPanel } from '../../../ui/primitives/popover-panel';
import { topicFor, type Topic } from '../../vocabulary';
import type { MenuControl } from '../open-menu';
import { allTopics, matchingTopics, newCustomTopic, toggleId } from './custom-tags';
import { entryStrings } from '../strings';
import { useVocabulary } from '../../vocabulary-text';
import { fillPlaceholders } from '../../../ui';

interface TopicPickerProps extends MenuControl {
  topicIds: readonly string[];
  customTopics: readonly Topic[];
  onChange(topicIds: string[]): void;
  onAddCustom(topic: Topic): void;
}

export function TopicPicker({
  topicIds,
  customTopics,
  onChange,
  onAddCustom,
  open,
  onOpenChange,
}: TopicPickerProps) {
  const vocabulary = useVocabulary();
  const et = entryStrings.useTable();
  const [text, setText] = useState('');
  const shown = matchingTopics(allTopics(customTopics), text);
  const creatable = newCustomTopic(text, customTopics);
  const create = () => {
    if (!creatable) return;
    onAddCustom(creatable);
    onChange(topicIds.includes(creatable.id) ? [...topicIds] : [...topicIds, creatable.id]);
    setText('');
  };
  const isCustom = (topic: Topic) => customTopics.some((custom) => custom.id === topic.id);
  const chosen = topicIds.map(
    (id) => customTopics.find((topic) => topic.id === id) ?? topicFor(id),
  );
  return (
    <div className="quenby-meta-group">
      <PopoverPanel
        open={open}
        onOpenChange={(next) => {
          if (!next) setText('');
          onOpenChange(next);
        }}
        label={et.topics.label}
        trigger={
          <button type="button" className="quenby-pill quenby-pill--dashed">
            <Hash size={15} className="quenby-pill__icon" aria-hidden="true" />
            {et.topics.add}
          </button>
        }
      >
        <div className="quenby-panel">
          <div className="quenby-panel__row">
            <QuietTextField
              value={text}
              onChange={setText}
              label={et.topics.searchLabel}
              placeholder={et.topics.searchPlaceholder}
              commitOnEnter
              onCommit={create}
            />
          </div>
          <ul className="quenby-options">
            {shown.map((topic) => {
              const on = topicIds.includes(topic.id);
              return (
                <li key={topic.id}>
                  <button
                    type="button"
                    className="quenby-option"
                    aria-pressed={on}
                    onClick={() => onChange(toggleId(topicIds, topic.id))}
                  >
                    <span className="quenby-option__label">{vocabulary.topic(topic)}</span>
                    {isCustom(topic) && <span className="quenby-tag">custom</span>}
                    <Check
                      size={15}
                      className="quenby-option__check"
                      style={{ visibility: on ? 'visible' : 'hidden' }}
                      aria-hidden="true"
                    />
                  </button>
                </li>
              );
            })}
            {creatable && (
              <li>
                <button
                  type="button"
                  className="quenby-option quenby-option--create"
                  onClick={create}
                >
                  <Plus size={15} className="quenby-option__icon" aria-hidden="true" />
                  <span className="quenby-option__label">
                    {fillPlaceholders(et.topics.create, { name: text.trim() })}
                  </span>
                  <span className="quenby-tag">new</span>
                </button>
              </li>
            )}
          </ul>
          {shown.length === 0 && !creatable && (
            <p className="quenby-panel__empty">{et.topics.none}</p>
          )}
        </div>
      </PopoverPanel>
      {chosen.map((topic) => (
        <span key={topic.id} className="quenby-chip">
          <Hash size={12} className="quenby-pill__icon" aria-hidden="true" />
          {vocabulary.topic(topic)}
          <button
            type="button"
            className="quenby-chip__remove"
            aria-label={fillPlaceholders(et.topics.remove, { name: vocabulary.topic(topic) })}
            onClick={() => onChange(topicIds.filter((id) => id !== topic.id))}
          >
            <X size={13} aria-hidden="true" />
          </button>
        </span>
      ))}
    </div>
  );
}
