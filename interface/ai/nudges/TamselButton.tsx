import type { OpenMenu } from '../../journal/editor';
import { PopoverPanel } from '../../ui/primitives/popover-panel';
import type { HelperSettings } from '../prefs';
import { tamselStatusLabel } from './nudge-view';
import { NudgeStatusPanel } from './NudgeStatusPanel';
import { nudgeStrings } from './strings';

/** The pop-up name of the status popover opened from Tamsel himself. */
export const tamselMenu: OpenMenu = 'companion-tamsel';

interface TamselButtonProps {
  helper: HelperSettings;
  busy: boolean;
  onAsk(): void;
  openMenu: OpenMenu | null;
  onOpenMenu(menu: OpenMenu | null): void;
}

/**
 * Tamsel at the bottom right of the writing area. Pressing him asks for a nudge; while nudges
 * are off or a request is on its way he opens the nudge status popover instead. He is one
 * button in every state, so the focus stays on him when a press makes him busy.
 */
export function TamselButton({ helper, busy, onAsk, openMenu, onOpenMenu }: TamselButtonProps) {
  const disabled = !helper.enabled || busy;
  const { t, language } = nudgeStrings.useText();
  const status = tamselStatusLabel(helper, busy, language);
  return (
    <PopoverPanel
      open={openMenu === tamselMenu}
      onOpenChange={(open) =>
        onOpenMenu(open ? tamselMenu : openMenu === tamselMenu ? null : openMenu)
      }
      side="top"
      align="end"
      label={t('popoverLabel')}
      className="q-nudge-popover"
      trigger={
        <button
          type="button"
          className={`q-tamsel${busy ? ' is-busy' : ''}${helper.enabled ? '' : ' is-off'}`}
          // Off: "nudges are off". While thinking the name stays, and the button says it is busy.
          aria-label={t(helper.enabled ? 'askName' : 'offName')}
          aria-disabled={disabled}
          aria-busy={busy}
          onClick={(event) => {
            if (disabled) return;
            // Asking is the press; the status popover is only for when he cannot ask.
            event.preventDefault();
            onAsk();
          }}
        >
          <span className="q-tamsel__status" aria-hidden="true">
            {status}
          </span>
          <span className="q-tamsel__face">
            <img className="q-tamsel__picture" src="/tamsel.png" alt="" draggable={false} />
          </span>
        </button>
      }
    >
      <NudgeStatusPanel helper={helper} />
    </PopoverPanel>
  );
}
