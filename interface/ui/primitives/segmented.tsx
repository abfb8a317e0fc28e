import { ToggleGroup as Primitive } from 'radix-ui';
import { useRef, type ReactNode } from 'react';
import { Tooltip } from './tooltip';
import './segmented.css';

export interface SegmentedOption<T extends string> {
  value: T;
  label: ReactNode;
  /** Shown but not choosable; it stays focusable so its `hint` can say why. */
  disabled?: boolean;
  /** A tooltip on the option. */
  hint?: string;
}

interface SegmentedControlProps<T extends string> {
  value: T;
  onValueChange(value: T): void;
  options: readonly SegmentedOption<T>[];
  /** The accessible name of the group. */
  label: string;
  className?: string;
}

/** A row of buttons of which exactly one is on: a two-, three- or four-way switch. */
export function SegmentedControl<T extends string>({
  value,
  onValueChange,
  options,
  label,
  className,
}: SegmentedControlProps<T>) {
  // As in any radio group, an arrow key both moves to an option and chooses it. The focus moves
  // a moment after the key (and may come after the key is released).
  const arrowAt = useRef(0);
  return (
    <Primitive.Root
      role="radiogroup"
      onKeyDown={(event) => {
        arrowAt.current = event.key.startsWith('Arrow') ? Date.now() : 0;
      }}
      type="single"
      value={value}
      // Pressing the chosen button again would clear the choice; one is always on.
      onValueChange={(next) => {
        if (next && !options.find((option) => option.value === next)?.disabled) {
          onValueChange(next as T);
        }
      }}
      aria-label={label}
      className={`q-segmented${className ? ` ${className}` : ''}`}
    >
      {options.map((option) => {
        const item = (
          <Primitive.Item
            key={option.value}
            value={option.value}
            className="q-segmented__item"
            aria-disabled={option.disabled || undefined}
            data-disabled={option.disabled ? '' : undefined}
            onFocus={() => {
              const byArrow = Date.now() - arrowAt.current < 500;
              arrowAt.current = 0;
              if (byArrow && !option.disabled && option.value !== value) {
                onValueChange(option.value);
              }
            }}
          >
            {option.label}
          </Primitive.Item>
        );
        return option.hint ? (
          <Tooltip key={option.value} content={option.hint}>
            {item}
          </Tooltip>
        ) : (
          item
        );
      })}
    </Primitive.Root>
  );
}
