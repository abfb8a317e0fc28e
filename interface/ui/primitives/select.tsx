import { Popover as Primitive } from 'radix-ui';
import { Check, ChevronDown } from 'lucide-react';
import { useId, useRef, useState, type KeyboardEvent } from 'react';
import './controls.css';
import './overlay.css';

export interface SelectOption {
  value: string;
  label: string;
  description?: string;
}

interface SelectProps {
  value: string;
  onValueChange(value: string): void;
  options: readonly SelectOption[];
  /** The accessible name. */
  label: string;
  placeholder?: string;
  disabled?: boolean;
  id?: string;
}

/**
 * A choice list that floats under its button without taking over the page: nothing behind it is
 * locked, hidden or made inert while it is open, so opening and closing it costs no more than
 * drawing the list itself. That matters where a choice re-filters a long journal.
 */
export function Select({
  value,
  onValueChange,
  options,
  label,
  placeholder,
  disabled,
  id,
}: SelectProps) {
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(0);
  const listId = useId();
  const listRef = useRef<HTMLDivElement>(null);
  const typed = useRef({ text: '', at: 0 });
  // Only a move by key brings the highlighted option into view: measuring on every opening
  // would force a layout for nothing, as short lists always fit.
  const keyed = useRef(false);
  const chosenIndex = options.findIndex((option) => option.value === value);
  const chosen = chosenIndex >= 0 ? options[chosenIndex] : undefined;

  const openAt = (index: number) => {
    keyed.current = false;
    setActive(Math.max(0, Math.min(options.length - 1, index)));
    setOpen(true);
  };

  const choose = (index: number) => {
    const option = options[index];
    setOpen(false);
    if (option && option.value !== value) onValueChange(option.value);
  };

  const onTriggerKeyDown = (event: KeyboardEvent) => {
    if (open) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      openAt(chosenIndex >= 0 ? chosenIndex : 0);
    }
  };

  const onListKeyDown = (event: KeyboardEvent) => {
    const last = options.length - 1;
    const move = (index: number) => {
      event.preventDefault();
      keyed.current = true;
      setActive(Math.max(0, Math.min(last, index)));
    };
    switch (event.key) {
      case 'ArrowDown':
        return move(active + 1);
      case 'ArrowUp':
        return move(active - 1);
      case 'Home':
      case 'PageUp':
        return move(0);
      case 'End':
      case 'PageDown':
        return move(last);
      case 'Enter':
      case ' ':
        event.preventDefault();
        return choose(active);
      case 'Tab':
        event.preventDefault();
        return setOpen(false);
    }
    // Type-to-find: letters typed in quick succession match the start of a label.
    if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
      const now = event.timeStamp;
      const text = (now - typed.current.at < 700 ? typed.current.text : '') + event.key;
      typed.current = { text, at: now };
      const needle = text.toLocaleLowerCase();
      const start = text.length === 1 ? active + 1 : active;
      for (let step = 0; step < options.length; step += 1) {
        const index = (start + step) % options.length;
        if (options[index]!.label.toLocaleLowerCase().startsWith(needle)) return move(index);
      }
    }
  };

  return (
    <Primitive.Root
      open={open}
      onOpenChange={(next) => (next ? openAt(chosenIndex >= 0 ? chosenIndex : 0) : setOpen(false))}
    >
      <Primitive.Trigger
        id={id}
        type="button"
        className="q-select"
        role="combobox"
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        data-placeholder={chosen ? undefined : ''}
        disabled={disabled}
        onKeyDown={onTriggerKeyDown}
      >
        <span>{chosen ? chosen.label : placeholder}</span>
        <span className="q-select__icon" aria-hidden="true">
          <ChevronDown size={16} strokeWidth={1.75} />
        </span>
      </Primitive.Trigger>
      <Primitive.Portal>
        <Primitive.Content
          className="q-popover q-select__menu"
          side="bottom"
          align="start"
          sideOffset={6}
          collisionPadding={12}
          onOpenAutoFocus={(event) => {
            event.preventDefault();
            listRef.current?.focus({ preventScroll: true });
          }}
        >
          <div
            ref={listRef}
            id={listId}
            role="listbox"
            aria-label={label}
            tabIndex={-1}
            aria-activedescendant={`${listId}-${active}`}
            className="q-select__list"
            onKeyDown={onListKeyDown}
          >
            {options.map((option, index) => (
              <div
                key={option.value}
                id={`${listId}-${index}`}
                role="option"
                aria-selected={option.value === value}
                data-highlighted={index === active ? '' : undefined}
                className="q-select__item"
                ref={
                  index === active
                    ? (element) => {
                        if (!element || !keyed.current) return;
                        keyed.current = false;
                        element.scrollIntoView?.({ block: 'nearest' });
                      }
                    : undefined
                }
                onPointerMove={() => index !== active && setActive(index)}
                onClick={() => choose(index)}
              >
                <span className="q-select__item-text">
                  <span>{option.label}</span>
                  {option.description && (
                    <span className="q-select__item-description">{option.description}</span>
                  )}
                </span>
                {option.value === value && (
                  <span className="q-select__check" aria-hidden="true">
                    <Check size={15} strokeWidth={2} />
                  </span>
                )}
              </div>
            ))}
          </div>
        </Primitive.Content>
      </Primitive.Portal>
    </Primitive.Root>
  );
}
