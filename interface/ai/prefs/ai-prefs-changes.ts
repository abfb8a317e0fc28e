// The changes the preferences store offers, as plain functions from one record to the next. Each
// returns the record it was given when nothing changes, so the store can skip the write.

import { repointHelper } from './ai-prefs-normalise';
import {
  helperIds,
  type AiHistoryEntry,
  type AiPrefs,
  type ChatScope,
  type ChatSettings,
  type CloudConsentMode,
  type CloudProviderProfile,
  type CloudVendor,
  type HelperId,
  type HelperSettings,
  type LocalProviderProfile,
  type NudgeScope,
  type NudgeTrigger,
  type PromptPresetId,
  type ProviderKind,
} from './ai-prefs-record';
import { defaultLocalLabel, defaultVendorModel, vendorLabel } from './catalog-operations';
import { newPrefsId } from './ids';
import { requestLogRecord, sampleRequestRecords } from './request-log';

function withHelper(
  prefs: AiPrefs,
  id: HelperId,
  change: (helper: HelperSettings) => HelperSettings,
): AiPrefs {
  const helper = prefs.helpers[id];
  if (!helper) return prefs;
  return { ...prefs, helpers: { ...prefs.helpers, [id]: change(helper) } };
}

export function setHelperEnabled(prefs: AiPrefs, id: HelperId, enabled: boolean): AiPrefs {
  return withHelper(prefs, id, (helper) => ({ ...helper, enabled }));
}

/** Switches the kind and points the helper at the first profile of it (none when there is none). */
export function setHelperProvider(prefs: AiPrefs, id: HelperId, provider: ProviderKind): AiPrefs {
  const first = (provider === 'local' ? prefs.localProviders : prefs.cloudProviders)[0]?.id;
  return withHelper(prefs, id, ({ providerId: _previous, ...helper }) =>
    typeof first === 'string'
      ? { ...helper, provider, providerId: first }
      : { ...helper, provider },
  );
}

export function setHelperProviderId(prefs: AiPrefs, id: HelperId, providerId: string): AiPrefs {
  return withHelper(prefs, id, (helper) => ({ ...helper, providerId }));
}

export function setHelperScope(prefs: AiPrefs, id: HelperId, scope: NudgeScope): AiPrefs {
  return withHelper(prefs, id, (helper) => ({ ...helper, scope }));
}

export function setHelperTrigger(prefs: AiPrefs, id: HelperId, trigger: NudgeTrigger): AiPrefs {
  return withHelper(prefs, id, (helper) => ({ ...helper, trigger }));
}

function withChat(prefs: AiPrefs, change: Partial<ChatSettings>): AiPrefs {
  return { ...prefs, chat: { ...prefs.chat, ...change } };
}

export function setChatDefaultScope(prefs: AiPrefs, defaultScope: ChatScope): AiPrefs {
  return withChat(prefs, { defaultScope });
}

export function setChatPromptPreset(prefs: AiPrefs, promptPresetId: PromptPresetId): AiPrefs {
  return withChat(prefs, { promptPresetId });
}

export function setChatCustomPrompt(prefs: AiPrefs, customPrompt: string): AiPrefs {
  return withChat(prefs, { customPrompt });
}

export function setChatCloudConsentMode(
  prefs: AiPrefs,
  cloudConsentMode: CloudConsentMode,
): AiPrefs {
  return withChat(prefs, { cloudConsentMode });
}

/** Rounded to a whole number of at least 1; anything but a finite number changes nothing. */
export function setChatMonthlyTokenLimit(prefs: AiPrefs, limit: number): AiPrefs {
  if (typeof limit !== 'number' || !Number.isFinite(limit)) return prefs;
  return withChat(prefs, { monthlyTokenLimit: Math.max(1, Math.round(limit)) });
}

/** Helpers of that kind that have no profile yet start using `profileId`. */
function adoptNewProfile(prefs: AiPrefs, kind: ProviderKind, profileId: string): AiPrefs {
  const helpers = { ...prefs.helpers };
  for (const id of helperIds) {
    const helper = helpers[id];
    if (helper.provider === kind && helper.providerId === undefined) {
      helpers[id] = { ...helper, providerId: profileId };
    }
  }
  return { ...prefs, helpers };
}

/** After a profile is removed, helpers whose profile is gone move to the first of their kind. */
function repointHelpers(prefs: AiPrefs): AiPrefs {
  const profiles = { local: prefs.localProviders, cloud: prefs.cloudProviders };
  const helpers = { ...prefs.helpers };
  for (const id of helperIds) helpers[id] = repointHelper(helpers[id], profiles);
  return { ...prefs, helpers };
}

export interface NewLocalProvider {
  model: string;
  label: string;
}

export function addLocalProvider(
  prefs: AiPrefs,
  input: NewLocalProvider,
): { prefs: AiPrefs; profile: LocalProviderProfile } {
  const label = input.label.trim();
  const profile: LocalProviderProfile = {
    id: newPrefsId(),
    kind: 'ollama',
    model: input.model,
    label: label === '' ? defaultLocalLabel(input.model) : label,
  };
  const next = { ...prefs, localProviders: [...prefs.localProviders, profile] };
  return { prefs: adoptNewProfile(next, 'local', profile.id), profile };
}

/** The members of a local profile that may change after it was added. */
export type LocalProviderChange = Partial<Pick<LocalProviderProfile, 'model' | 'label'>>;

/**
 * Only the named members are taken from the change, so nothing else (least of all a key typed
 * into a form) can ride into the record.
 */
function pickMembers<T extends object>(change: T, names: readonly (keyof T)[]): Partial<T> {
  const picked: Partial<T> = {};
  for (const name of names) {
    if (change[name] !== undefined) picked[name] = change[name];
  }
  return picked;
}

export function updateLocalProvider(
  prefs: AiPrefs,
  id: string,
  change: LocalProviderChange,
): AiPrefs {
  if (!prefs.localProviders.some((profile) => profile.id === id)) return prefs;
  const members = pickMembers(change, ['model', 'label']);
  return {
    ...prefs,
    localProviders: prefs.localProviders.map((profile) =>
      profile.id === id ? { ...profile, ...members } : profile,
    ),
  };
}

export function removeLocalProvider(prefs: AiPrefs, id: string): AiPrefs {
  if (!prefs.localProviders.some((profile) => profile.id === id)) return prefs;
  return repointHelpers({
    ...prefs,
    localProviders: prefs.localProviders.filter((profile) => profile.id !== id),
  });
}

export interface NewCloudProvider {
  vendor: CloudVendor;
  /** The masked key (see `maskProviderKey`), never the key. */
  keyMasked: string;
  model: string;
  label: string;
}

export function addCloudProvider(
  prefs: AiPrefs,
  input: NewCloudProvider,
): { prefs: AiPrefs; profile: CloudProviderProfile } {
  const model = input.model.trim();
  const label = input.label.trim();
  const profile: CloudProviderProfile = {
    id: newPrefsId(),
    vendor: input.vendor,
    keyMasked: input.keyMasked,
    model: model === '' ? defaultVendorModel(input.vendor) : model,
    label: label === '' ? vendorLabel(input.vendor) : label,
  };
  const next = { ...prefs, cloudProviders: [...prefs.cloudProviders, profile] };
  return { prefs: adoptNewProfile(next, 'cloud', profile.id), profile };
}

/** The members of a cloud profile that may change after it was added. */
export type CloudProviderChange = Partial<
  Pick<CloudProviderProfile, 'keyMasked' | 'model' | 'label'> & { vendor: CloudVendor }
>;

export function updateCloudProvider(
  prefs: AiPrefs,
  id: string,
  change: CloudProviderChange,
): AiPrefs {
  if (!prefs.cloudProviders.some((profile) => profile.id === id)) return prefs;
  const members = pickMembers(change, ['vendor', 'keyMasked', 'model', 'label']);
  return {
    ...prefs,
    cloudProviders: prefs.cloudProviders.map((profile) =>
      profile.id === id ? { ...profile, ...members } : profile,
    ),
  };
}

export function removeCloudProvider(prefs: AiPrefs, id: string): AiPrefs {
  if (!prefs.cloudProviders.some((profile) => profile.id === id)) return prefs;
  return repointHelpers({
    ...prefs,
    cloudProviders: prefs.cloudProviders.filter((profile) => profile.id !== id),
  });
}

export function completeSetup(prefs: AiPrefs): AiPrefs {
  return prefs.setupCompleted ? prefs : { ...prefs, setupCompleted: true };
}

export function addAiHistoryEntry(prefs: AiPrefs, entry: AiHistoryEntry): AiPrefs {
  return { ...prefs, requests: [requestLogRecord(entry), ...prefs.requests] };
}

export function addSampleRequests(prefs: AiPrefs, now: number): AiPrefs {
  return { ...prefs, requests: [...sampleRequestRecords(now), ...prefs.requests] };
}

export function clearRequests(prefs: AiPrefs): AiPrefs {
  return prefs.requests.length === 0 ? prefs : { ...prefs, requests: [] };
}

export function removeRequest(prefs: AiPrefs, id: string): AiPrefs {
  const requests = prefs.requests.filter((record) => record.id !== id);
  return requests.length === prefs.requests.length ? prefs : { ...prefs, requests };
}
