import { Switch as Primitive } from 'radix-ui';
import './controls.css';

interface SwitchProps {
  checked: boolean;
  onCheckedChange(checked: boolean): void;
  /** The accessible name. */
  label: string;
  disabled?: boolean;
  id?: string;
}

export function Switch({ checked, onCheckedChange, label, disabled, id }: SwitchProps) {
  return (
    <Primitive.Root
      id={id}
      className="q-switch"
      checked={checked}
      onCheckedChange={onCheckedChange}
      disabled={disabled}
      aria-label={label}
    >
      <Primitive.Thumb className="q-switch__thumb" />
    </Primitive.Root>
  );
}
