// What a provider line says under its label.

import {
  keySavedSeparately,
  vendorLabel,
  type CloudProviderProfile,
  type ConnectionTestResult,
  type LocalProviderProfile,
} from '../../../ai';
import { fillPlaceholders, formatDate, formatNumber, type Language } from '../../../ui';
import { defaultLocalModel } from './local-models';
import { setupTexts, setupTextsIn } from './setup-texts';

export function localLineDetail(profile: LocalProviderProfile): string {
  return `Ollama · ${profile.model.trim() || defaultLocalModel}`;
}

/** The cloud line's detail in pieces, so the mask can be set in a monospaced face. */
export function cloudLineDetail(
  profile: CloudProviderProfile,
  keyPresent: boolean,
  language: Language = 'en',
): { vendor: string; mask: string; rest: string } {
  const texts = setupTextsIn(language);
  const model = profile.model?.trim() ?? '';
  // A profile whose key was never masked here says so in words, which follow the language.
  const mask =
    profile.keyMasked === keySavedSeparately ? texts.keySavedSeparately : profile.keyMasked;
  return {
    vendor: `${vendorLabel(profile.vendor)} · `,
    mask,
    rest: `${model ? ` · ${model}` : ''} · ${keyPresent ? texts.savedLocally : texts.keyMissing}`,
  };
}

/** "850 ms", "1.2 s": milliseconds below a second, else seconds with one decimal. */
export function latencyIn(language: Language, latencyMs: number): string {
  return latencyMs < 1000
    ? `${formatNumber(language, latencyMs)} ms`
    : `${formatNumber(language, latencyMs / 1000, { minimumFractionDigits: 1, maximumFractionDigits: 1 })} s`;
}

/** "Checked 14:05 · 850 ms": the local check time and, when there was one, the latency. */
export function checkedLine(result: ConnectionTestResult, language: Language = 'en'): string {
  const texts = setupTextsIn(language);
  const at = new Date(result.checkedAt);
  const time = Number.isNaN(at.getTime())
    ? texts.justNow
    : formatDate(language, at, { hour: 'numeric', minute: '2-digit' });
  const latency = result.latencyMs !== 0 ? ` · ${latencyIn(language, result.latencyMs)}` : '';
  return `${fillPlaceholders(texts.checked, { time })}${latency}`;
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
    // Kept in English like every result; the line shows it in the interface language.
    message: setupTexts.keyMissingTest,
  };
}
