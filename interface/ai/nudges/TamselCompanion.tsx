import { memo } from 'react';
import { createPortal } from 'react-dom';
import type { WritingCompanionProps } from '../../journal/editor';
import { ConsentDialog } from '../consent';
import { NudgeCard } from './NudgeCard';
import { NudgeHeader } from './NudgeHeader';
import { TamselButton } from './TamselButton';
import { useNudges, type NudgesOptions } from './use-nudges';
import './nudges.css';

/**
 * Tamsel on the new-entry screen: the header's chips, badge and eye, Tamsel himself with the
 * nudge card above him, and the consent dialog a cloud nudge opens.
 */
export const TamselCompanion = memo(function TamselCompanion({
  screen,
  headerSlot,
  openMenu,
  onOpenMenu,
  options,
}: WritingCompanionProps & { options?: NudgesOptions }) {
  const nudges = useNudges(screen, options);
  const { helper, hidden, shown } = nudges;
  return (
    <>
      {headerSlot &&
        createPortal(
          <NudgeHeader
            helper={helper}
            hidden={hidden}
            onToggleHidden={nudges.toggleHidden}
            openMenu={openMenu}
            onOpenMenu={onOpenMenu}
          />,
          headerSlot,
        )}
      {!hidden && (
        <div className="q-tamsel-dock">
          {shown && (
            <NudgeCard nudge={shown} onDismiss={nudges.dismiss} onAdd={nudges.addToEntry} />
          )}
          <TamselButton
            helper={helper}
            busy={nudges.busy}
            onAsk={nudges.requestNudge}
            openMenu={openMenu}
            onOpenMenu={onOpenMenu}
          />
        </div>
      )}
      <ConsentDialog {...nudges.consentDialog} />
    </>
  );
});
