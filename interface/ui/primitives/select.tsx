import { Select as Primitive } from 'radix-ui';
import { Check, ChevronDown } from 'lucide-react';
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

export function Select({
  value,
  onValueChange,
  options,
  label,
  placeholder,
  disabled,
  id,
}: SelectProps) {
  return (
    <Primitive.Root value={value} onValueChange={onValueChange} disabled={disabled}>
      <Primitive.Trigger id={id} className="q-select" aria-label={label}>
        <Primitive.Value placeholder={placeholder} />
        <Primitive.Icon className="q-select__icon">
          <ChevronDown size={16} strokeWidth={1.75} aria-hidden="true" />
        </Primitive.Icon>
      </Primitive.Trigger>
      <Primitive.Portal>
        <Primitive.Content className="q-popover q-select__menu" position="popper" sideOffset={6}>
          <Primitive.Viewport>
            {options.map((option) => (
              <Primitive.Item key={option.value} value={option.value} className="q-select__item">
                <span className="q-select__item-text">
                  <Primitive.ItemText>{option.label}</Primitive.ItemText>
                  {option.description && (
                    <span className="q-select__item-description">{option.description}</span>
                  )}
                </span>
                <Primitive.ItemIndicator className="q-select__check">
                  <Check size={15} strokeWidth={2} aria-hidden="true" />
                </Primitive.ItemIndicator>
              </Primitive.Item>
            ))}
          </Primitive.Viewport>
        </Primitive.Content>
      </Primitive.Portal>
    </Primitive.Root>
  );
}
