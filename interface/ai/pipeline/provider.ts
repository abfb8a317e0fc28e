// Which provider profile a request goes to, and whether it can be used.

import { errorText } from '../../foundation';
import {
  hasCloudProviderKey,
  isUsableCloudProfile,
  type KnownCloudProviderProfile,
  type LocalProviderProfile,
  type ResolvedProvider,
} from '../prefs';
import { pipelineTexts } from './errors';

/** The profile as the host receives it. An empty model leaves the choice to the host. */
export type ProviderDescriptor =
  | { kind: 'local'; id: string; label: string; model: string }
  | { kind: 'cloud'; id: string; label: string; vendor: string; model: string };

/** A provider with a profile that requests may be sent with. */
export type UsableProvider =
  | { kind: 'local'; entry: LocalProviderProfile }
  | { kind: 'cloud'; entry: KnownCloudProviderProfile };

/** The provider, when it has a profile and (for cloud) a vendor this version can send to. */
export function usableProvider(
  provider: ResolvedProvider | null | undefined,
): UsableProvider | null {
  if (!provider || !provider.entry) return null;
  if (provider.kind === 'local') return { kind: 'local', entry: provider.entry };
  return isUsableCloudProfile(provider.entry) ? { kind: 'cloud', entry: provider.entry } : null;
}

export function providerDescriptor(provider: UsableProvider): ProviderDescriptor {
  const { entry } = provider;
  const model = typeof entry.model === 'string' ? entry.model.trim() : '';
  if (provider.kind === 'local') {
    return { kind: 'local', id: entry.id, label: entry.label, model };
  }
  return {
    kind: 'cloud',
    id: entry.id,
    label: entry.label,
    vendor: provider.entry.vendor,
    model,
  };
}

export type ProviderCheck =
  { ok: true } | { ok: false; code: 'missing-cloud-key' | 'no-provider'; message: string };

/**
 * Whether requests can go to this provider now: a local profile always can; a cloud profile
 * needs a saved key (the key store is asked through the host).
 */
export async function checkProvider(
  provider: ResolvedProvider | null | undefined,
  hasKey: (profileId: string) => Promise<boolean> = hasCloudProviderKey,
): Promise<ProviderCheck> {
  const usable = usableProvider(provider);
  if (!usable) return { ok: false, code: 'no-provider', message: pipelineTexts.chooseProvider };
  if (usable.kind === 'local') return { ok: true };
  let present: boolean;
  try {
    present = await hasKey(usable.entry.id);
  } catch (reason) {
    console.warn('Quenby could not ask the key store about a cloud profile.', errorText(reason));
    return { ok: false, code: 'no-provider', message: pipelineTexts.chooseProvider };
  }
  return present
    ? { ok: true }
    : { ok: false, code: 'missing-cloud-key', message: pipelineTexts.missingCloudKey };
}
