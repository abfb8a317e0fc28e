// Lookups over the fixed tables and the profiles of a preferences record.

import type {
  AiPrefs,
  ChatSettings,
  CloudProviderProfile,
  CloudVendor,
  HelperId,
  KnownCloudProviderProfile,
  LocalProviderProfile,
  ProviderKind,
} from './ai-prefs-record';
import { cloudVendors, modelCatalogs, promptPresets, type CatalogModel } from './catalog';

const knownVendors: ReadonlySet<string> = new Set(cloudVendors.map((vendor) => vendor.id));

export function isCloudVendor(value: unknown): value is CloudVendor {
  return typeof value === 'string' && knownVendors.has(value);
}

/** The vendor's display name; a vendor this version does not know shows as stored. */
export function vendorLabel(vendor: string): string {
  return cloudVendors.find((row) => row.id === vendor)?.label ?? vendor;
}

/** The vendor's models, default first; empty for a vendor this version does not know. */
export function vendorCatalog(vendor: string): readonly CatalogModel[] {
  return isCloudVendor(vendor) ? modelCatalogs[vendor] : [];
}

/** The first model of the vendor's catalog; empty for a vendor this version does not know. */
export function defaultVendorModel(vendor: string): string {
  return vendorCatalog(vendor)[0]?.id ?? '';
}

/** The catalog row of a model id (trimmed first); none for an empty or unlisted id. */
export function catalogModel(vendor: string, modelId: string): CatalogModel | undefined {
  const id = modelId.trim();
  if (id === '') return undefined;
  return vendorCatalog(vendor).find((row) => row.id === id);
}

/** "Ollama · " and the model, or `llama3` when no model is named. */
export function defaultLocalLabel(model: string): string {
  const name = model.trim();
  return `Ollama · ${name === '' ? 'llama3' : name}`;
}

/** The model a cloud profile sends: its own, or the vendor's default when it names none. */
export function cloudProfileModel(profile: CloudProviderProfile): string {
  const model = typeof profile.model === 'string' ? profile.model.trim() : '';
  return model === '' ? defaultVendorModel(profile.vendor) : model;
}

// What the host's key store accepts as an account name.
const providerIdPattern = /^[A-Za-z0-9_-]{1,96}$/;

/**
 * Whether requests may be sent with this cloud profile: its vendor is one this version knows and
 * its id is one the key store accepts. Other profiles stay in the record untouched, are shown as
 * not usable, and are never sent.
 */
export function isUsableCloudProfile(profile: unknown): profile is KnownCloudProviderProfile {
  if (profile === null || typeof profile !== 'object') return false;
  const { id, vendor } = profile as Record<string, unknown>;
  return typeof id === 'string' && providerIdPattern.test(id) && isCloudVendor(vendor);
}

/**
 * The reflection instruction of a chat: for `custom` the trimmed custom text, else the preset's;
 * the first preset's instruction wherever that comes out empty or unknown.
 */
export function chatInstruction(
  chat: Pick<ChatSettings, 'promptPresetId' | 'customPrompt'>,
): string {
  const fallback = promptPresets[0]!.instruction;
  if (chat.promptPresetId === 'custom') {
    const custom = typeof chat.customPrompt === 'string' ? chat.customPrompt.trim() : '';
    return custom === '' ? fallback : custom;
  }
  return promptPresets.find((preset) => preset.id === chat.promptPresetId)?.instruction ?? fallback;
}

/** Where a helper's requests go. `entry` is null when no usable profile is set up. */
export type ResolvedProvider =
  | { kind: 'local'; entry: LocalProviderProfile | null }
  | { kind: 'cloud'; entry: KnownCloudProviderProfile | null };

function pickProfile<T extends { id: string }>(list: readonly T[], id: string | undefined) {
  return (id === undefined ? undefined : list.find((item) => item.id === id)) ?? list[0];
}

/**
 * The profile a helper uses: the one its `providerId` names in the list of its kind, else the
 * first of that kind. For cloud, a named profile that is gone, of a vendor this version cannot
 * send to, or (by `hasKey`) without a saved key gives way to the first one that is ready; with
 * none ready, a known profile still resolves so that the missing key is what the user hears.
 * Whatever shows where a helper's text goes asks this same function, so it names the one used.
 */
export function resolveHelperProvider(
  prefs: AiPrefs,
  helperId: HelperId,
  hasKey: (profileId: string) => boolean = () => true,
): ResolvedProvider {
  const helper = prefs.helpers[helperId];
  if (helper.provider === 'cloud') {
    const known = prefs.cloudProviders.filter(isUsableCloudProfile);
    const named = known.find((profile) => profile.id === helper.providerId);
    const ready = (profile: KnownCloudProviderProfile | undefined) =>
      profile !== undefined && hasKey(profile.id) ? profile : undefined;
    const entry = ready(named) ?? known.find((profile) => hasKey(profile.id)) ?? named ?? known[0];
    return { kind: 'cloud', entry: entry ?? null };
  }
  return { kind: 'local', entry: pickProfile(prefs.localProviders, helper.providerId) ?? null };
}

/** The first local profile, or none ("Use local instead" runs with it). */
export function firstLocalProfile(prefs: AiPrefs): LocalProviderProfile | null {
  return prefs.localProviders[0] ?? null;
}

/** A profile picked in the chat's provider picker. */
export interface ChatProviderPick {
  kind: ProviderKind;
  id: string;
}

/** The profile a chat pick names; none when it is gone (or, for cloud, not usable). */
export function profileOfChatPick(prefs: AiPrefs, pick: ChatProviderPick): ResolvedProvider {
  if (pick.kind === 'cloud') {
    const entry = prefs.cloudProviders.find((profile) => profile.id === pick.id);
    return { kind: 'cloud', entry: isUsableCloudProfile(entry) ? entry : null };
  }
  return {
    kind: 'local',
    entry: prefs.localProviders.find((profile) => profile.id === pick.id) ?? null,
  };
}
