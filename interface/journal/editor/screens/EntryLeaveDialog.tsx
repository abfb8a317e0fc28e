import { useBlocker } from '@tanstack/react-router';
import { useCallback, type RefObject } from 'react';
import { AlertDialog } from '../../../ui';
import { entryStrings } from '../strings';

interface EntryLeaveDialogProps {
  /** Whether the entry has changes that "Save" would write. */
  dirty: boolean;
  /** Set while the screen leaves on purpose (after "Delete forever"): nothing is held back. */
  leaving: RefObject<boolean>;
  entryId: string;
  onSave(): void;
}

/**
 * While an entry has unsaved changes, leaving it inside the interface asks first: stay, discard
 * the changes, or save them and go on. Closing or reloading the window asks through the
 * platform's own leave confirmation.
 */
export function EntryLeaveDialog({ dirty, leaving, entryId, onSave }: EntryLeaveDialogProps) {
  const et = entryStrings.useTable();
  const shouldBlockFn = useCallback(
    ({ next }: { next: { pathname: string } }) =>
      dirty && !leaving.current && next.pathname !== `/entry/${entryId}`,
    [dirty, leaving, entryId],
  );
  const held = useBlocker({ shouldBlockFn, enableBeforeUnload: dirty, withResolver: true });
  if (held.status !== 'blocked') return null;
  return (
    <AlertDialog
      open
      // Escape, or any other way of closing, counts as staying.
      onOpenChange={(open) => !open && held.reset()}
      title={et.leave.title}
      description={et.leave.description}
      cancelLabel={et.leave.stay}
      secondaryLabel={et.leave.discard}
      onSecondary={() => held.proceed()}
      actionLabel={et.leave.save}
      onAction={() => {
        onSave();
        held.proceed();
      }}
    />
  );
}
