import { useBlocker } from '@tanstack/react-router';
import { useCallback } from 'react';
import { AlertDialog, useT } from '../../../ui';
import { useSettingsDraft } from '../draft';
import { answerLeave } from './leave-answer';

/**
 * While the draft has changes, every navigation away inside the interface waits for an answer
 * here; closing or reloading the window asks through the platform's own confirmation.
 */
export function LeaveDialog() {
  const t = useT();
  const draft = useSettingsDraft();
  const dirty = draft.isDirty;
  // Only leaving counts: a link back to this page (the helper card's "Add a … provider") stays.
  const shouldBlockFn = useCallback(
    ({ next }: { next: { pathname: string } }) => dirty && next.pathname !== '/settings',
    [dirty],
  );
  const held = useBlocker({ shouldBlockFn, enableBeforeUnload: dirty, withResolver: true });
  if (held.status !== 'blocked') return null;
  return (
    <AlertDialog
      open
      // Escape, or any other way of closing, counts as staying.
      onOpenChange={(open) => !open && answerLeave('stay', held, draft)}
      title={t('settings.discardTitle')}
      description={t('settings.discardBody')}
      cancelLabel={t('settings.stay')}
      secondaryLabel={t('settings.discardLeave')}
      onSecondary={() => answerLeave('discard', held, draft)}
      actionLabel={t('settings.applyLeave')}
      onAction={() => answerLeave('apply', held, draft)}
    />
  );
}
