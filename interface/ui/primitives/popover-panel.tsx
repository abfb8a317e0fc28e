import { Popover as Primitive } from 'radix-ui';
import type { ReactElement, ReactNode } from 'react';
import './overlay.css';

interface PopoverPanelProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  trigger: ReactElement;
  children: ReactNode;
  side?: 'top' | 'right' | 'bottom' | 'left';
  align?: 'start' | 'center' | 'end';
  className?: string;
  /** The accessible name of the floating panel. */
  label?: string;
  /**
   * Whether focus always returns to the trigger when the panel closes. Menus whose choices act
   * on a text (and give it the focus) turn this off, so the text keeps it.
   */
  restoreFocus?: boolean;
}

/**
 * A controlled popover for a screen that keeps one open pop-up at a time. Escape and a press
 * outside close it through `onOpenChange`.
 */
export function PopoverPanel({
  open,
  onOpenChange,
  trigger,
  children,
  side = 'bottom',
  align = 'start',
  className,
  label,
  restoreFocus = true,
}: PopoverPanelProps) {
  return (
    <Primitive.Root open={open} onOpenChange={onOpenChange}>
      <Primitive.Trigger asChild>{trigger}</Primitive.Trigger>
      <Primitive.Portal>
        <Primitive.Content
          className={`q-popover${className ? ` ${className}` : ''}`}
          side={side}
          align={align}
          sideOffset={8}
          collisionPadding={12}
          aria-label={label}
          onCloseAutoFocus={
            restoreFocus
              ? undefined
              : (event) => {
                  // A choice that gave the text the focus keeps it there; Escape, which gives
                  // the focus to nothing, still returns it to the trigger.
                  const active = document.activeElement;
                  if (active && active !== document.body) event.preventDefault();
                }
          }
        >
          {children}
        </Primitive.Content>
      </Primitive.Portal>
    </Primitive.Root>
  );
}
