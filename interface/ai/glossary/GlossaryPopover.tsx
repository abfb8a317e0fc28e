import { Info } from 'lucide-react';
import { useState } from 'react';
import { Popover, useLanguage } from '../../ui';
import { glossaryButtonName, type GlossaryTopic } from './glossary-topics';
import { glossaryStrings } from './strings';
import './glossary.css';

export interface GlossaryPopoverProps {
  /** One topic or several; `local` unless told. */
  topics?: GlossaryTopic | readonly GlossaryTopic[];
  /** A visible label beside the information icon. */
  label?: string;
}

/** A small information button that explains one or more AI terms in a popover below it. */
export function GlossaryPopover({ topics = 'local', label }: GlossaryPopoverProps) {
  const list: readonly GlossaryTopic[] = typeof topics === 'string' ? [topics] : topics;
  const { language } = useLanguage();
  const glossary = glossaryStrings.tableIn(language);
  const [open, setOpen] = useState(false);
  const [selected, setSelected] = useState<GlossaryTopic>(list[0] ?? 'local');
  const shown = list.includes(selected) ? selected : (list[0] ?? 'local');
  const entry = glossary[shown];
  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        // Every opening starts again at the first topic.
        if (next) setSelected(list[0] ?? 'local');
        setOpen(next);
      }}
      side="bottom"
      align="start"
      className="q-glossary"
      label={entry.title}
      trigger={
        <button
          type="button"
          className={`q-glossary__button${label ? ' has-label' : ''}`}
          aria-label={glossaryButtonName(list, language)}
        >
          <Info size={14} aria-hidden="true" />
          {label && <span>{label}</span>}
        </button>
      }
    >
      {list.length > 1 && (
        <div className="q-glossary__chips">
          {list.map((topic) => (
            <button
              key={topic}
              type="button"
              className={`q-glossary__chip${topic === shown ? ' is-selected' : ''}`}
              aria-pressed={topic === shown}
              onClick={() => setSelected(topic)}
            >
              {glossary[topic].title}
            </button>
          ))}
        </div>
      )}
      <p className="q-glossary__title">{entry.title}</p>
      <p className="q-glossary__text">{entry.text}</p>
    </Popover>
  );
}
