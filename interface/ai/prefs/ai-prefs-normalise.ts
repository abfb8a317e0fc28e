// Reading the stored AI preferences record: bad members fall back to their defaults, the values of
// earlier versions are mapped to current ones, and members this version does not know survive.

import {
  chatScopes,
  defaultAiPrefs,
  defaultChatSettings,
  defaultHelperSettings,
  nudgeScopes,
  nudgeTriggers,
  type AiPrefs,
  type ChatScope,
  type ChatSettings,
  type CloudProviderProfile,
  type HelperSettings,
  type LocalProviderProfile,
  type ProviderKind,
  type RequestLogRecord,
} from './ai-prefs-record';
import { defaultLocalLabel, vendorLabel } from './catalog-operations';
import { promptPresetIds } from './catalog';
import { newPrefsId } from './ids';
import { keySavedSeparately } from './key-mask';

type Fields = Record<string, unknown>;

function isRecord(value: unknown): value is Fields {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function oneOf<T extends string>(value: unknown, allowed: readonly T[]): value is T {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value);
}

// Scope ids of earlier versions.
const legacyChatScopes: Readonly<Record<string, ChatScope>> = {
  wholeJournal: 'relevant',
  recentEntries: 'last7Days',
};

function normaliseChat(stored: unknown): ChatSettings {
  const chat = isRecord(stored) ? stored : {};
  const defaults = defaultChatSettings();
  const scope = chat.defaultScope;
  return {
    defaultScope: oneOf(scope, chatScopes)
      ? scope
      : typeof scope === 'string' && Object.hasOwn(legacyChatScopes, scope)
        ? legacyChatScopes[scope]!
        : defaults.defaultScope,
    promptPresetId: oneOf(chat.promptPresetId, promptPresetIds)
      ? chat.promptPresetId
      : defaults.promptPresetId,
    customPrompt: typeof chat.customPrompt === 'string' ? chat.customPrompt : '',
    cloudConsentMode: oneOf(chat.cloudConsentMode, ['perSession', 'everyMessage'] as const)
      ? chat.cloudConsentMode
      : defaults.cloudConsentMode,
    monthlyTokenLimit:
      typeof chat.monthlyTokenLimit === 'number' && chat.monthlyTokenLimit > 0
        ? chat.monthlyTokenLimit
        : defaults.monthlyTokenLimit,
  };
}

function normaliseNudges(record: Fields): HelperSettings {
  const stored = isRecord(record.helpers) ? record.helpers.nudges : undefined;
  if (isRecord(stored) && typeof stored.enabled === 'boolean') {
    const settings: HelperSettings = {
      enabled: stored.enabled,
      provider: oneOf(stored.provider, ['local', 'cloud'] as const) ? stored.provider : 'local',
      scope: oneOf(stored.scope, nudgeScopes) ? stored.scope : 'themes',
      trigger: oneOf(stored.trigger, nudgeTriggers) ? stored.trigger : 'manual',
    };
    if (typeof stored.providerId === 'string') settings.providerId = stored.providerId;
    return settings;
  }
  // Earlier versions kept one switch per feature under `features`.
  const legacy = isRecord(record.features) ? record.features.nudges : undefined;
  if (legacy === 'local') return { ...defaultHelperSettings(), enabled: true, provider: 'local' };
  if (legacy === 'cloud' || legacy === 'ask') {
    return { ...defaultHelperSettings(), enabled: true, provider: 'cloud' };
  }
  return defaultHelperSettings();
}

function normaliseLocalProfiles(record: Fields): LocalProviderProfile[] {
  const stored = Array.isArray(record.localProviders) ? record.localProviders : [];
  const profiles = stored.filter(isRecord).flatMap((item): LocalProviderProfile[] => {
    if (item.kind !== 'ollama') return [];
    const model = typeof item.model === 'string' ? item.model : '';
    const label = typeof item.label === 'string' ? item.label.trim() : '';
    return [
      {
        ...item,
        id: typeof item.id === 'string' && item.id !== '' ? item.id : newPrefsId(),
        kind: 'ollama',
        model,
        label: label === '' ? defaultLocalLabel(model) : label,
      },
    ];
  });
  // Earlier versions held one local setup under `local`.
  const legacy = record.local;
  if (profiles.length === 0 && isRecord(legacy) && legacy.kind === 'ollama') {
    const model = typeof legacy.model === 'string' ? legacy.model : '';
    profiles.push({ id: newPrefsId(), kind: 'ollama', model, label: defaultLocalLabel(model) });
  }
  return profiles;
}

function normaliseCloudProfiles(record: Fields): CloudProviderProfile[] {
  // Profiles are kept as stored, unknown vendors included, so a newer version's profile survives a
  // round trip through this one. Only elements that cannot be a profile at all are dropped.
  const stored = Array.isArray(record.cloudProviders) ? record.cloudProviders : [];
  const profiles = stored.filter(isRecord) as unknown as CloudProviderProfile[];
  // Earlier versions held one cloud setup under `cloud`; its key never lived in this record.
  const legacy = record.cloud;
  if (profiles.length === 0 && isRecord(legacy)) {
    const vendor = typeof legacy.vendor === 'string' ? legacy.vendor : '';
    profiles.push({
      id: newPrefsId(),
      vendor,
      keyMasked: typeof legacy.keyMasked === 'string' ? legacy.keyMasked : keySavedSeparately,
      label: vendorLabel(vendor),
    });
  }
  return profiles;
}

/** The first profile of that kind, when `providerId` is absent or names none of them. */
export function repointHelper(
  helper: HelperSettings,
  profiles: Readonly<Record<ProviderKind, readonly { id: string }[]>>,
): HelperSettings {
  const list = profiles[helper.provider];
  if (helper.providerId !== undefined && list.some((profile) => profile.id === helper.providerId)) {
    return helper;
  }
  const { providerId: _dangling, ...rest } = helper;
  // Stored cloud profiles are kept as they are, so the first one's id is checked.
  const first = list[0]?.id;
  return typeof first === 'string' ? { ...rest, providerId: first } : rest;
}

/**
 * The record to use for a stored value: the defaults, overlaid by every stored member, overlaid by
 * the normalised members. A missing or unreadable value reads as the defaults.
 */
export function normaliseAiPrefs(stored: unknown): AiPrefs {
  const record = isRecord(stored) ? stored : {};
  const localProviders = normaliseLocalProfiles(record);
  const cloudProviders = normaliseCloudProfiles(record);
  const nudges = repointHelper(normaliseNudges(record), {
    local: localProviders,
    cloud: cloudProviders,
  });
  const requests = (Array.isArray(record.requests) ? record.requests : []).filter(
    (item): item is RequestLogRecord =>
      isRecord(item) && (item.featureId === 'chat' || item.featureId === 'nudges'),
  );
  return {
    ...defaultAiPrefs(),
    ...record,
    helpers: { nudges },
    chat: normaliseChat(record.chat),
    localProviders,
    cloudProviders,
    requests,
    setupCompleted: record.setupCompleted === true,
  };
}
