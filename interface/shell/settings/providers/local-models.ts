// The local form's model choice and its download row, worked out from the typed model and the
// last Ollama status.

import type { LocalProviderProfile } from '../../../ai';
import { fillPlaceholders, type Language } from '../../../ui';
import { setupTextsIn } from './setup-texts';

export interface RecommendedModel {
  model: string;
  /** Its name and hint in the tables. */
  kind: 'light' | 'balanced' | 'steady';
}

/** Offered in this order; the first is the default model of a local profile. */
export const recommendedLocalModels: readonly RecommendedModel[] = [
  { model: 'llama3.2:3b', kind: 'light' },
  { model: 'llama3.1:8b', kind: 'balanced' },
  { model: 'mistral:7b', kind: 'steady' },
];

export const defaultLocalModel = recommendedLocalModels[0]!.model;
export const customLocalModelValue = '__custom_local_model__';

const recommendedOf = (model: string) => recommendedLocalModels.find((row) => row.model === model);

/** The model the form stands for: the typed one, trimmed, or the default. */
export function currentLocalModel(typed: string): string {
  return typed.trim() || defaultLocalModel;
}

export interface LocalPickerOption {
  value: string;
  label: string;
}

export interface LocalPickerGroups {
  installed: readonly LocalPickerOption[];
  recommended: readonly LocalPickerOption[];
}

/** The installed models, then the recommended ones not yet installed. */
export function localPickerGroups(
  installed: readonly string[],
  language: Language = 'en',
): LocalPickerGroups {
  const { recommended } = setupTextsIn(language);
  return {
    installed: installed.map((model) => ({ value: model, label: model })),
    recommended: recommendedLocalModels
      .filter((row) => !installed.includes(row.model))
      .map((row) => ({ value: row.model, label: `${recommended[row.kind].label} · ${row.model}` })),
  };
}

/** Whether the form shows the model name field (and the picker its custom option). */
export function isCustomModel(
  typed: string,
  customMode: boolean,
  installed: readonly string[],
): boolean {
  const model = currentLocalModel(typed);
  return customMode || (!recommendedOf(model) && !installed.includes(model));
}

/** The picker's value: the custom option, or the current model. */
export function localPickerValue(
  typed: string,
  customMode: boolean,
  installed: readonly string[],
): string {
  return isCustomModel(typed, customMode, installed)
    ? customLocalModelValue
    : currentLocalModel(typed);
}

/** The line under the picker. */
export function localPickerHint(
  value: string,
  installed: readonly string[],
  language: Language = 'en',
): string {
  const texts = setupTextsIn(language);
  if (value === customLocalModelValue) return texts.customLocalHint;
  const recommended = recommendedOf(value);
  if (recommended) return texts.recommended[recommended.kind].hint;
  return installed.includes(value) ? texts.installedHint : '';
}

/** A local form opened for a profile (or for a new one). */
export function localFormAtOpening(profile: LocalProviderProfile | null) {
  const model = profile?.model.trim() || defaultLocalModel;
  return {
    model,
    customMode: profile !== null && !recommendedOf(model),
    nickname: profile?.label ?? '',
  };
}

/** What the download row says, and what its button reads. */
export function downloadRow(
  model: string,
  status: { reachable: boolean; models: readonly string[] } | null,
  downloading: boolean,
  language: Language = 'en',
): { text: string; button: string; enabled: boolean } {
  const texts = setupTextsIn(language);
  const installed = status?.models.includes(model) ?? false;
  const reachable = status?.reachable === true;
  const text = installed
    ? fillPlaceholders(texts.onDevice, { model })
    : reachable
      ? fillPlaceholders(texts.canDownload, { model })
      : texts.openOllamaFirst;
  const button = downloading
    ? texts.downloading
    : installed
      ? texts.downloadAgain
      : texts.downloadModel;
  return { text, button, enabled: reachable && !downloading };
}

/** "0:00 elapsed": minutes, a colon and two-digit seconds. */
export function elapsedText(ms: number, language: Language = 'en'): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  const time = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  return fillPlaceholders(setupTextsIn(language).elapsed, { time });
}

/** The profile a local "Test and save" tests, and then stores. */
export function localCandidate(
  typedModel: string,
  nickname: string,
  editing: LocalProviderProfile | null,
): LocalProviderProfile {
  const model = currentLocalModel(typedModel);
  return {
    id: editing?.id ?? 'local-draft',
    kind: 'ollama',
    model,
    label: nickname.trim() || `Ollama · ${model}`,
  };
}
