import { Tooltip as Primitive } from 'radix-ui';
import type { ReactElement, ReactNode } from 'react';
import './tooltip.css';

/** Shares one hover delay across every tooltip under it; mounted once near the root. */
export function TooltipProvider({ children }: { children: ReactNode }) {
  return (
    <Primitive.Provider delayDuration={250} skipDelayDuration={300}>
      {children}
    </Primitive.Provider>
  );
}

interface TooltipProps {
  /** The element that shows the tooltip on hover and keyboard focus. */
  children: ReactElement;
  content: ReactNode;
  side?: 'top' | 'right' | 'bottom' | 'left';
  /** Set to hold the tooltip open or shut (with `onOpenChange`); it follows the pointer otherwise. */
  open?: boolean;
  onOpenChange?(open: boolean): void;
}

export function Tooltip({ children, content, side = 'top', open, onOpenChange }: TooltipProps) {
  return (
    <Primitive.Root open={open} onOpenChange={onOpenChange}>
      <Primitive.Trigger asChild>{children}</Primitive.Trigger>
      <Primitive.Portal>
        <Primitive.Content className="q-tooltip" side={side} sideOffset={10} collisionPadding={8}>
          {content}
        </Primitive.Content>
      </Primitive.Portal>
    </Primitive.Root>
  );
}
