import { memo, useEffect, useRef } from 'react';
import { createPortal } from 'react-dom';
import type { WritingCompanionProps } from '../../journal/editor';
import { ConsentDialog } from '../consent';
import { NudgeCard } from './NudgeCard';
import { NudgeHeader } from './NudgeHeader';
import { TamselButton } from './TamselButton';
import { useNudges, type NudgesOptions } from './use-nudges';
import './nudges.css';

const stillAfterTypingMs = 2_500;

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
  const dock = useRef<HTMLDivElement>(null);

  // Tamsel holds still while the user writes and breathes again after a rest, so his animation
  // draws no frames under the typing. A key press only restarts one timer.
  useEffect(() => {
    let timer: number | undefined;
    const stop = screen.onBodyChange(() => {
      dock.current?.classList.add('is-still');
      window.clearTimeout(timer);
      timer = window.setTimeout(
        () => dock.current?.classList.remove('is-still'),
        stillAfterTypingMs,
      );
    });
    return () => {
      stop();
      window.clearTimeout(timer);
    };
  }, [screen]);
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
        <div className="q-tamsel-dock" ref={dock}>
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
