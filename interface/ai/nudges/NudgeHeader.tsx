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
import { featureChipView, nudgeCloudLabel, privacyBadgeView } from './nudge-view';
import { NudgeStatusPanel } from './NudgeStatusPanel';
import { nudgeStrings } from './strings';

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
  const { t, language } = nudgeStrings.useText();
  const { prefs } = useAiPrefs();
  const shortLabel = say(feature.shortLabel);
  const chip = featureChipView(feature, prefs.helpers[feature.id], language, shortLabel.text);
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
          label={t('popoverLabel')}
          className="q-nudge-popover"
          trigger={
            <button type="button" className={`q-nudge-chip is-${chip.state}`}>
              <span className="q-nudge-chip__dot" aria-hidden="true" />
              {shortLabel.text} · <span className="q-nudge-chip__word">{chip.word}</span>
            </button>
          }
        >
          <NudgeStatusPanel helper={helper} />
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
  const { t, language } = nudgeStrings.useText();
  const badge = privacyBadgeView(
    helper,
    nudgeCloudLabel(prefs, hasCloudProviderKeyQuick, language),
    language,
  );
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
        <Tooltip content={<span className="q-nudge-tip">{badge.tooltip}</span>} side="bottom">
          <span className={`q-nudge-badge is-${helper.provider}`} tabIndex={0}>
            {helper.provider === 'local' && <ShieldCheck size={13} aria-hidden="true" />}
            <span className="q-nudge-badge__text">{badge.text}</span>
          </span>
        </Tooltip>
      )}
      {helper.enabled && (
        <button
          type="button"
          className="q-nudge-eye"
          title={t(hidden ? 'show' : 'hide')}
          aria-label={t(hidden ? 'show' : 'hide')}
          onClick={onToggleHidden}
        >
          {hidden ? <EyeOff size={15} aria-hidden="true" /> : <Eye size={15} aria-hidden="true" />}
        </button>
      )}
    </>
  );
}
