import { Dialog as Primitive } from 'radix-ui';
import { X } from 'lucide-react';
import type { ReactElement, ReactNode } from 'react';
import { useReturnFocus } from '../focus';
import { primitiveStrings } from './strings';
import './overlay.css';

interface DialogProps {
  open?: boolean;
  onOpenChange?(open: boolean): void;
  /** Opens the dialog when pressed; leave out for a dialog opened from state. */
  trigger?: ReactElement;
  title: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
  /** `sheet` slides in from the right edge and fills the window's height. */
  variant?: 'dialog' | 'sheet';
  className?: string;
  /** The language of the dialog's texts, where it differs from the page's. */
  lang?: string;
  /** The accessible name of the close button; "Close" in the interface language unless told. */
  closeLabel?: string;
}

/** A modal dialog (or side sheet) with a title, an optional description and a close button. */
export function Dialog({
  open,
  onOpenChange,
  trigger,
  title,
  description,
  children,
  variant = 'dialog',
  className,
  lang,
  closeLabel,
}: DialogProps) {
  const returnFocus = useReturnFocus();
  const { t } = primitiveStrings.useText();
  return (
    <Primitive.Root open={open} onOpenChange={onOpenChange}>
      {trigger && <Primitive.Trigger asChild>{trigger}</Primitive.Trigger>}
      <Primitive.Portal>
        <Primitive.Overlay className="q-overlay" />
        <Primitive.Content
          lang={lang}
          {...returnFocus}
          className={`q-dialog q-dialog--${variant}${className ? ` ${className}` : ''}`}
          // Without a description, say so explicitly rather than point at nothing.
          {...(description ? {} : { 'aria-describedby': undefined })}
        >
          <header className="q-dialog__header">
            <Primitive.Title className="q-dialog__title">{title}</Primitive.Title>
            {description && (
              <Primitive.Description className="q-dialog__description">
                {description}
              </Primitive.Description>
            )}
          </header>
          {children}
          <Primitive.Close className="q-dialog__close" aria-label={closeLabel ?? t('close')}>
            <X size={16} strokeWidth={1.75} aria-hidden="true" />
          </Primitive.Close>
        </Primitive.Content>
      </Primitive.Portal>
    </Primitive.Root>
  );
}

/** Closes the dialog it sits in when pressed. */
export function DialogClose({ children }: { children: ReactElement }) {
  return <Primitive.Close asChild>{children}</Primitive.Close>;
}
