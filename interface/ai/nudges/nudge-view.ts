// What Tamsel's controls say, worked out from the nudge settings alone.

import {
  nudgePrivacyText,
  resolveHelperProvider,
  type AiFeature,
  type AiPrefs,
  type HelperSettings,
  type ProviderKind,
} from '../prefs';
import { nudgeTexts } from './nudge-texts';

const kindWord = (kind: ProviderKind) => (kind === 'local' ? 'Local' : 'Cloud');

/** The header chip of one helper: its state word and its tooltip. */
export interface FeatureChipView {
  /** `local`, `cloud` or `off`: how the dot is drawn. */
  state: ProviderKind | 'off';
  /** "Local", "Cloud" or "off". */
  word: string;
  tooltip: string;
}

export function featureChipView(feature: AiFeature, helper: HelperSettings): FeatureChipView {
  if (!helper.enabled) {
    return { state: 'off', word: 'off', tooltip: `${feature.shortLabel} · off` };
  }
  const word = kindWord(helper.provider);
  return { state: helper.provider, word, tooltip: `${feature.shortLabel} · ${word}` };
}

/**
 * The label of the cloud profile a nudge would go to, resolved as the request resolves it (so a
 * profile that gave way names the one used), else "Cloud".
 */
export function nudgeCloudLabel(prefs: AiPrefs, hasKey: (profileId: string) => boolean): string {
  const resolved = resolveHelperProvider(prefs, 'nudges', hasKey);
  return (resolved.kind === 'cloud' && resolved.entry?.label) || 'Cloud';
}

export interface PrivacyBadgeView {
  text: string;
  tooltip: string;
}

/** The badge beside the chips that says where a nudge's text goes. */
export function privacyBadgeView(helper: HelperSettings, cloudLabel: string): PrivacyBadgeView {
  if (helper.provider === 'local') {
    return { text: nudgeTexts.localBadge, tooltip: nudgeTexts.localBadgeTip };
  }
  if (helper.scope === 'themes') {
    return {
      text: `No journal text sent to ${cloudLabel} ${nudgeTexts.asksFirst}`,
      tooltip: `Themes-only cloud nudges send no journal text. Tamsel asks before contacting ${cloudLabel}.`,
    };
  }
  return {
    text: `Sends excerpt to ${cloudLabel} ${nudgeTexts.asksFirst}`,
    tooltip:
      helper.trigger === 'auto'
        ? `Auto nudges will ask before sending an excerpt to ${cloudLabel}.`
        : `Tapping Tamsel will ask before sending an excerpt of what you wrote to ${cloudLabel}.`,
  };
}

/** The label that slides out of the Tamsel button. */
export function tamselStatusLabel(helper: HelperSettings, busy: boolean): string {
  if (!helper.enabled) return 'Nudges are off';
  if (busy) return 'Thinking quietly...';
  const word = kindWord(helper.provider);
  if (helper.trigger === 'auto') return `Listening quietly · ${word}`;
  return `Tap for a nudge · ${word}`;
}

/** The line under "Tamsel is quiet by default." in the status popover. */
export function quietLine(helper: HelperSettings): string {
  if (!helper.enabled) return 'He only speaks when you tap him — and only if nudges are on.';
  if (helper.trigger === 'manual') {
    return 'Nothing runs until you tap him. The nudge appears as a small starting point.';
  }
  return helper.provider === 'cloud'
    ? 'He may chime in on his own. Cloud still asks before sending each time.'
    : 'He may chime in on his own, fully on your device.';
}

/** The status of the "Reflection Nudges" row. */
export function nudgeStatusText(helper: HelperSettings): string {
  if (!helper.enabled) return 'Off';
  const when = helper.trigger === 'auto' ? 'Automatic' : 'Only when asked';
  const depth = helper.scope === 'themes' ? 'Themes' : 'Moments';
  return `On · ${when} · ${kindWord(helper.provider)} · ${depth}`;
}

/** The privacy text of the popover; none while nudges are off. */
export function popoverPrivacyText(helper: HelperSettings): string | null {
  return helper.enabled ? nudgePrivacyText(helper.scope, helper.provider) : null;
}
