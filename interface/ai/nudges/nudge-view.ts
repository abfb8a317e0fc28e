// What Tamsel's controls say, worked out from the nudge settings alone.

import type { Language } from '../../ui';
import {
  nudgePrivacyText,
  resolveHelperProvider,
  type AiFeature,
  type AiPrefs,
  type HelperSettings,
  type ProviderKind,
} from '../prefs';
import { nudgeStrings } from './strings';

const kindWord = (kind: ProviderKind, language: Language) =>
  nudgeStrings.textIn(language).t(`kinds.${kind}`);

/** The header chip of one helper: its state word and its tooltip. */
export interface FeatureChipView {
  /** `local`, `cloud` or `off`: how the dot is drawn. */
  state: ProviderKind | 'off';
  /** "Local", "Cloud" or "off". */
  word: string;
  tooltip: string;
}

/** `shortLabel` is the feature's short name as the screen shows it. */
export function featureChipView(
  feature: AiFeature,
  helper: HelperSettings,
  language: Language = 'en',
  shortLabel: string = feature.shortLabel,
): FeatureChipView {
  if (!helper.enabled) {
    const word = nudgeStrings.textIn(language).t('off');
    return { state: 'off', word, tooltip: `${shortLabel} · ${word}` };
  }
  const word = kindWord(helper.provider, language);
  return { state: helper.provider, word, tooltip: `${shortLabel} · ${word}` };
}

/**
 * The label of the cloud profile a nudge would go to, resolved as the request resolves it (so a
 * profile that gave way names the one used), else "Cloud".
 */
export function nudgeCloudLabel(
  prefs: AiPrefs,
  hasKey: (profileId: string) => boolean,
  language: Language = 'en',
): string {
  const resolved = resolveHelperProvider(prefs, 'nudges', hasKey);
  return (resolved.kind === 'cloud' && resolved.entry?.label) || kindWord('cloud', language);
}

export interface PrivacyBadgeView {
  text: string;
  tooltip: string;
}

/** The badge beside the chips that says where a nudge's text goes. */
export function privacyBadgeView(
  helper: HelperSettings,
  cloudLabel: string,
  language: Language = 'en',
): PrivacyBadgeView {
  const { t } = nudgeStrings.textIn(language);
  const provider = { provider: cloudLabel };
  if (helper.provider === 'local') {
    return { text: t('badge.local'), tooltip: t('badge.localTip') };
  }
  if (helper.scope === 'themes') {
    return { text: t('badge.themes', provider), tooltip: t('badge.themesTip', provider) };
  }
  return {
    text: t('badge.excerpts', provider),
    tooltip: t(helper.trigger === 'auto' ? 'badge.autoTip' : 'badge.manualTip', provider),
  };
}

/** The label that slides out of the Tamsel button. */
export function tamselStatusLabel(
  helper: HelperSettings,
  busy: boolean,
  language: Language = 'en',
): string {
  const { t } = nudgeStrings.textIn(language);
  if (!helper.enabled) return t('button.off');
  if (busy) return t('button.busy');
  const kind = kindWord(helper.provider, language);
  return t(helper.trigger === 'auto' ? 'button.auto' : 'button.manual', { kind });
}

/** The line under "Tamsel is quiet by default." in the status popover. */
export function quietLine(helper: HelperSettings, language: Language = 'en'): string {
  const { t } = nudgeStrings.textIn(language);
  if (!helper.enabled) return t('quiet.off');
  if (helper.trigger === 'manual') return t('quiet.manual');
  return t(helper.provider === 'cloud' ? 'quiet.autoCloud' : 'quiet.autoLocal');
}

/** The status of the "Reflection Nudges" row. */
export function nudgeStatusText(helper: HelperSettings, language: Language = 'en'): string {
  const { t } = nudgeStrings.textIn(language);
  if (!helper.enabled) return t('status.off');
  return t('status.on', {
    when: t(helper.trigger === 'auto' ? 'status.auto' : 'status.manual'),
    kind: kindWord(helper.provider, language),
    depth: t(helper.scope === 'themes' ? 'status.themes' : 'status.excerpts'),
  });
}

/** The privacy text of the popover, in English as the catalog keeps it; none while nudges are off. */
export function popoverPrivacyText(helper: HelperSettings): string | null {
  return helper.enabled ? nudgePrivacyText(helper.scope, helper.provider) : null;
}
