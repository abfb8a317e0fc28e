import { AlertDialog as Primitive } from 'radix-ui';
import type { ReactElement, ReactNode } from 'react';
import './buttons.css';
import { useReturnFocus } from '../focus';
import './overlay.css';

interface AlertDialogProps {
  open?: boolean;
  onOpenChange?(open: boolean): void;
  trigger?: ReactElement;
  title: ReactNode;
  description: ReactNode;
  cancelLabel: string;
  actionLabel: string;
  onAction(): void;
  /** Draws the action in the destructive colour. */
  destructive?: boolean;
  /** A third answer, between the safe choice and the action; it also closes the dialog. */
  secondaryLabel?: string;
  onSecondary?(): void;
  children?: ReactNode;
  /** The language of the dialog's texts, where it differs from the page's. */
  lang?: string;
}

/** Asks before something that cannot be undone; focus starts on the safe choice. */
export function AlertDialog({
  open,
  onOpenChange,
  trigger,
  title,
  description,
  cancelLabel,
  actionLabel,
  onAction,
  destructive = false,
  secondaryLabel,
  onSecondary,
  children,
  lang,
}: AlertDialogProps) {
  const returnFocus = useReturnFocus();
  return (
    <Primitive.Root open={open} onOpenChange={onOpenChange}>
      {trigger && <Primitive.Trigger asChild>{trigger}</Primitive.Trigger>}
      <Primitive.Portal>
        <Primitive.Overlay className="q-overlay" />
        <Primitive.Content
          {...returnFocus}
          lang={lang}
          className="q-dialog q-dialog--dialog q-dialog--alert"
        >
          <header className="q-dialog__header">
            <Primitive.Title className="q-dialog__title">{title}</Primitive.Title>
            <Primitive.Description className="q-dialog__description">
              {description}
            </Primitive.Description>
          </header>
          {children}
          <footer className="q-dialog__actions">
            <Primitive.Cancel className="q-button q-button--quiet">{cancelLabel}</Primitive.Cancel>
            {secondaryLabel && (
              <Primitive.Action className="q-button q-button--outline" onClick={onSecondary}>
                {secondaryLabel}
              </Primitive.Action>
            )}
            <Primitive.Action
              className={`q-button ${destructive ? 'q-button--destructive' : 'q-button--primary'}`}
              onClick={onAction}
            >
              {actionLabel}
            </Primitive.Action>
          </footer>
        </Primitive.Content>
      </Primitive.Portal>
    </Primitive.Root>
  );
}
