// "Test and save" of the two setup forms: nothing is stored until the provider has answered,
// except the key typed for an existing cloud profile, which the key store keeps either way.

import { errorText } from '../../../foundation';
import type {
  CloudProviderChange,
  CloudProviderProfile,
  ConnectionTestResult,
  KnownCloudProviderProfile,
  LocalProviderChange,
  LocalProviderProfile,
  NewCloudProvider,
  NewLocalProvider,
  ResolvedProvider,
} from '../../../ai';
import { cloudCandidate, keyTyped, type CloudFormState } from './cloud-form';
import { localCandidate } from './local-models';
import { setupTexts } from './setup-texts';

export type TestProvider = (provider: ResolvedProvider) => Promise<ConnectionTestResult>;

export interface LocalSaveDeps {
  addLocalProvider(input: NewLocalProvider): LocalProviderProfile;
  updateLocalProvider(id: string, change: LocalProviderChange): void;
  test: TestProvider;
}

/** Tests the local candidate; on a pass stores it. Returns the result and the stored profile. */
export async function testAndSaveLocal(
  form: { model: string; nickname: string },
  editing: LocalProviderProfile | null,
  deps: LocalSaveDeps,
): Promise<{ result: ConnectionTestResult; saved: LocalProviderProfile | null }> {
  const candidate = localCandidate(form.model, form.nickname, editing);
  const result = await deps.test({ kind: 'local', entry: candidate });
  if (!result.ok) return { result, saved: null };
  if (editing) {
    deps.updateLocalProvider(editing.id, { model: candidate.model, label: candidate.label });
    return { result, saved: { ...editing, model: candidate.model, label: candidate.label } };
  }
  return {
    result,
    saved: deps.addLocalProvider({ model: candidate.model, label: candidate.label }),
  };
}

export interface CloudSaveDeps {
  addCloudProvider(input: NewCloudProvider): CloudProviderProfile;
  updateCloudProvider(id: string, change: CloudProviderChange): void;
  removeCloudProvider(id: string): void;
  saveKey(profileId: string, key: string): Promise<void>;
  forgetKey(profileId: string): Promise<void>;
  test: TestProvider;
}

export type CloudSaveOutcome =
  /** Tested and stored. */
  | { status: 'saved'; result: ConnectionTestResult; profile: CloudProviderProfile }
  /** The provider did not answer as it should: nothing stored (but an edited profile's new key). */
  | { status: 'failed'; result: ConnectionTestResult }
  /** The key could not be saved, or the test broke: the form's error line. */
  | { status: 'error'; message: string };

// A key that could not be handed over, or a failure on the way: the error line, never the key.
function keyError(reason: unknown): CloudSaveOutcome {
  console.warn('A cloud provider could not be saved:', errorText(reason));
  return { status: 'error', message: setupTexts.keySaveFailed };
}

async function forget(deps: CloudSaveDeps, profileId: string): Promise<void> {
  try {
    await deps.forgetKey(profileId);
  } catch (reason) {
    // The profile is gone either way; the key store keeps a key nothing points at.
    console.warn('Quenby could not forget the key of a removed profile:', errorText(reason));
  }
}

/** Cloud "Test and save" for a new profile or an existing one. */
export async function testAndSaveCloud(
  form: CloudFormState,
  editing: CloudProviderProfile | null,
  deps: CloudSaveDeps,
): Promise<CloudSaveOutcome> {
  const candidate = cloudCandidate(form, editing);
  if (editing) {
    let result: ConnectionTestResult;
    try {
      if (keyTyped(form)) await deps.saveKey(editing.id, form.key);
      const entry: KnownCloudProviderProfile = { ...candidate, id: editing.id };
      result = await deps.test({ kind: 'cloud', entry });
    } catch (reason) {
      return keyError(reason);
    }
    if (!result.ok) return { status: 'failed', result };
    const change: CloudProviderChange = {
      vendor: candidate.vendor,
      label: candidate.label,
      model: candidate.model,
      ...(keyTyped(form) ? { keyMasked: candidate.keyMasked } : {}),
    };
    deps.updateCloudProvider(editing.id, change);
    return { status: 'saved', result, profile: { ...editing, ...change } };
  }

  let profile: CloudProviderProfile;
  try {
    profile = deps.addCloudProvider({
      vendor: candidate.vendor,
      keyMasked: candidate.keyMasked,
      model: candidate.model,
      label: candidate.label,
    });
  } catch (reason) {
    return keyError(reason);
  }
  let result: ConnectionTestResult;
  try {
    await deps.saveKey(profile.id, form.key);
    result = await deps.test({
      kind: 'cloud',
      entry: { ...profile, vendor: candidate.vendor },
    });
  } catch (reason) {
    await forget(deps, profile.id);
    deps.removeCloudProvider(profile.id);
    return keyError(reason);
  }
  if (!result.ok) {
    await forget(deps, profile.id);
    deps.removeCloudProvider(profile.id);
    return { status: 'failed', result };
  }
  return { status: 'saved', result, profile };
}
