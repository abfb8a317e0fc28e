// The cloud form's state: the vendor, the model (from the catalog or custom), the nickname and a
// typed key that lives only here until it is handed to the key store.

import {
  catalogModel,
  defaultVendorModel,
  keySavedSeparately,
  maskProviderKey,
  vendorLabel,
  type CloudProviderProfile,
  type CloudVendor,
  type KnownCloudProviderProfile,
} from '../../../ai';

export const customCloudModelValue = '__custom_model__';

export interface CloudFormState {
  vendor: CloudVendor;
  /** A catalog model id, or the custom option. */
  choice: string;
  customModel: string;
  nickname: string;
  key: string;
}

function knownVendor(vendor: string): CloudVendor {
  return defaultVendorModel(vendor) === '' ? 'openai' : (vendor as CloudVendor);
}

/** The form opened for a profile (or a new one). A saved key is never read back into it. */
export function cloudFormAtOpening(profile: CloudProviderProfile | null): CloudFormState {
  const vendor = knownVendor(profile?.vendor ?? 'openai');
  const model = profile?.model?.trim() || defaultVendorModel(vendor);
  const listed = catalogModel(vendor, model);
  return {
    vendor,
    choice: listed ? listed.id : customCloudModelValue,
    customModel: listed ? '' : model,
    nickname: profile?.label ?? '',
    key: '',
  };
}

/** A vendor chip: its default model, no custom name. */
export function chooseVendor(state: CloudFormState, vendor: CloudVendor): CloudFormState {
  return { ...state, vendor, choice: defaultVendorModel(vendor), customModel: '' };
}

/** A choice in the model select; a catalog model clears the custom name. */
export function chooseModel(state: CloudFormState, choice: string): CloudFormState {
  return choice === customCloudModelValue
    ? { ...state, choice }
    : { ...state, choice, customModel: '' };
}

/** The custom name (trimmed) when "Custom model" is chosen, else the catalog id. */
export function effectiveCloudModel(state: CloudFormState): string {
  return state.choice === customCloudModelValue ? state.customModel.trim() : state.choice;
}

export const keyTyped = (state: CloudFormState) => state.key.trim() !== '';

/** "Test and save" needs a model, and a key unless an existing profile is edited. */
export function canSaveCloud(state: CloudFormState, editing: boolean, busy: boolean): boolean {
  return effectiveCloudModel(state) !== '' && (keyTyped(state) || editing) && !busy;
}

/** The profile a cloud "Test and save" tests; a new one has no id until it is added. */
export interface CloudCandidate extends Omit<KnownCloudProviderProfile, 'id' | 'model'> {
  id?: string;
  model: string;
}

export function cloudCandidate(
  state: CloudFormState,
  editing: CloudProviderProfile | null,
): CloudCandidate {
  return {
    ...(editing ? { id: editing.id } : {}),
    vendor: state.vendor,
    keyMasked: keyTyped(state)
      ? maskProviderKey(state.key)
      : editing?.keyMasked || keySavedSeparately,
    model: effectiveCloudModel(state) || defaultVendorModel(state.vendor),
    label: state.nickname.trim() || vendorLabel(state.vendor),
  };
}
