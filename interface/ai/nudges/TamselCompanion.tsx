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
  // draws no frames under the typing. Only the first key after a rest touches the class (a class
  // change repaints him, and in the same frame as the typed line that repaint spans everything
  // between the two); later keys only restart the timer. While nudges are off he does not
  // breathe, and typing leaves him alone.
  const breathing = helper.enabled && !hidden;
  useEffect(() => {
    if (!breathing) return;
    let timer: number | undefined;
    const breathe = () => {
      timer = undefined;
      dock.current?.classList.remove('is-still');
    };
    const stop = screen.onBodyChange(() => {
      if (timer === undefined) dock.current?.classList.add('is-still');
      else window.clearTimeout(timer);
      timer = window.setTimeout(breathe, stillAfterTypingMs);
    });
    return () => {
      stop();
      window.clearTimeout(timer);
      breathe();
    };
  }, [screen, breathing]);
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
