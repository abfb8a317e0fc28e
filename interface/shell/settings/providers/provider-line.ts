// What a provider line says under its label.

import {
  latencyText,
  vendorLabel,
  type CloudProviderProfile,
  type ConnectionTestResult,
  type LocalProviderProfile,
} from '../../../ai';
import { defaultLocalModel } from './local-models';
import { setupTexts } from './setup-texts';

export function localLineDetail(profile: LocalProviderProfile): string {
  return `Ollama · ${profile.model.trim() || defaultLocalModel}`;
}

/** The cloud line's detail in pieces, so the mask can be set in a monospaced face. */
export function cloudLineDetail(
  profile: CloudProviderProfile,
  keyPresent: boolean,
): { vendor: string; mask: string; rest: string } {
  const model = profile.model?.trim() ?? '';
  return {
    vendor: `${vendorLabel(profile.vendor)} · `,
    mask: profile.keyMasked,
    rest: `${model ? ` · ${model}` : ''}${keyPresent ? setupTexts.savedLocally : setupTexts.keyMissing}`,
  };
}

/** "Checked 14:05 · 850 ms": the local check time and, when there was one, the latency. */
export function checkedLine(result: ConnectionTestResult, locale?: string): string {
  const at = new Date(result.checkedAt);
  const time = Number.isNaN(at.getTime())
    ? setupTexts.justNow
    : at.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
  const latency = result.latencyMs !== 0 ? ` · ${latencyText(result.latencyMs)}` : '';
  return `${setupTexts.checked}${time}${latency}`;
}

/** The result a cloud line shows at once when its profile has no saved key: nothing is sent. */
export function keyMissingResult(
  profile: CloudProviderProfile,
  now = new Date(),
): ConnectionTestResult {
  return {
    ok: false,
    providerLabel: profile.label,
    checkedAt: now.toISOString(),
    latencyMs: 0,
    message: setupTexts.keyMissingTest,
  };
}
