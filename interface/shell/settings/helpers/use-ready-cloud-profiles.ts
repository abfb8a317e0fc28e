import { useMemo } from 'react';
import { isUsableCloudProfile, type CloudProviderProfile } from '../../../ai';
import { useKeyPresence } from '../providers/use-key-presence';

/**
 * The cloud profiles that can be used now: a known vendor and a key in the key store. At first
 * the page's own record of saved keys answers; the key store is then asked about every profile,
 * again whenever the list changes, and its answers take over. Answers that arrive after the
 * screen has gone are dropped. `failure` holds the key store's last failure sentence, if any.
 */
export function useReadyCloudProfiles(profiles: readonly CloudProviderProfile[]) {
  const { present, failure } = useKeyPresence(profiles);
  const ready = useMemo(
    () => profiles.filter((profile) => isUsableCloudProfile(profile) && present(profile.id)),
    [profiles, present],
  );
  return { ready, failure };
}
