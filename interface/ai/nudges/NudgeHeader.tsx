import { Eye, EyeOff, ShieldCheck } from 'lucide-react';
import { useState } from 'react';
import type { OpenMenu } from '../../journal/editor';
import { Tooltip, useSentence } from '../../ui';
import { PopoverPanel } from '../../ui/primitives/popover-panel';
import {
  aiFeatures,
  hasCloudProviderKeyQuick,
  useAiPrefs,
  type AiFeature,
  type HelperSettings,
} from '../prefs';
import { nudgeTexts } from './nudge-texts';
import { featureChipView, nudgeCloudLabel, privacyBadgeView } from './nudge-view';
import { NudgeStatusPanel } from './NudgeStatusPanel';

/** The header's pop-up name of a feature's status popover. */
export const chipMenu = (featureId: string): OpenMenu => `companion-${featureId}`;

interface NudgeHeaderProps {
  helper: HelperSettings;
  hidden: boolean;
  onToggleHidden(): void;
  openMenu: OpenMenu | null;
  onOpenMenu(menu: OpenMenu | null): void;
}

interface FeatureChipProps {
  feature: AiFeature;
  /** The nudge settings the status popover tells about. */
  helper: HelperSettings;
  openMenu: OpenMenu | null;
  onOpenMenu(menu: OpenMenu | null): void;
}

/** One feature's chip; pressing it opens the status popover below it. */
function FeatureChip({ feature, helper, openMenu, onOpenMenu }: FeatureChipProps) {
  const say = useSentence();
  const { prefs } = useAiPrefs();
  const chip = featureChipView(feature, prefs.helpers[feature.id]);
  const menu = chipMenu(feature.id);
  const open = openMenu === menu;
  // The tooltip stays shut while the popover is open, so Escape closes the popover at once.
  const [tip, setTip] = useState(false);
  return (
    <Tooltip content={chip.tooltip} side="bottom" open={tip && !open} onOpenChange={setTip}>
      <span className="q-nudge-chip-anchor">
        <PopoverPanel
          open={open}
          onOpenChange={(next) => onOpenMenu(next ? menu : openMenu === menu ? null : openMenu)}
          label={nudgeTexts.popoverLabel}
          className="q-nudge-popover"
          trigger={
            <button type="button" className={`q-nudge-chip is-${chip.state}`}>
              <span className="q-nudge-chip__dot" aria-hidden="true" />
              {say(feature.shortLabel).text} ·{' '}
              <span className="q-nudge-chip__word" lang="en">
                {chip.word}
              </span>
            </button>
          }
        >
          <div lang="en">
            <NudgeStatusPanel helper={helper} />
          </div>
        </PopoverPanel>
      </span>
    </Tooltip>
  );
}

/** After the date chooser: a chip per AI feature, where a nudge's text goes, and the eye. */
export function NudgeHeader({
  helper,
  hidden,
  onToggleHidden,
  openMenu,
  onOpenMenu,
}: NudgeHeaderProps) {
  const { prefs } = useAiPrefs();
  const badge = privacyBadgeView(helper, nudgeCloudLabel(prefs, hasCloudProviderKeyQuick));
  return (
    <>
      <span className="q-nudge-divider" aria-hidden="true" />
      {aiFeatures.map((feature) => (
        <FeatureChip
          key={feature.id}
          feature={feature}
          helper={helper}
          openMenu={openMenu}
          onOpenMenu={onOpenMenu}
        />
      ))}
      {helper.enabled && !hidden && (
        <Tooltip
          content={
            <span className="q-nudge-tip" lang="en">
              {badge.tooltip}
            </span>
          }
          side="bottom"
        >
          <span className={`q-nudge-badge is-${helper.provider}`} tabIndex={0} lang="en">
            {helper.provider === 'local' && <ShieldCheck size={13} aria-hidden="true" />}
            <span className="q-nudge-badge__text">{badge.text}</span>
          </span>
        </Tooltip>
      )}
      {helper.enabled && (
        <button
          type="button"
          className="q-nudge-eye"
          lang="en"
          title={hidden ? nudgeTexts.show : nudgeTexts.hide}
          aria-label={hidden ? nudgeTexts.show : nudgeTexts.hide}
          onClick={onToggleHidden}
        >
          {hidden ? <EyeOff size={15} aria-hidden="true" /> : <Eye size={15} aria-hidden="true" />}
        </button>
      )}
    </>
  );
}
