// The profile is read from storage each time it is needed.

import { readStoredJson, storageKeys, writeStoredJson } from '../../foundation';
import { defaultProfile, normaliseProfile } from '../profile';
import type { Profile } from '../records';

export function readProfile(): Profile {
  return normaliseProfile(readStoredJson(storageKeys.profile, defaultProfile));
}

/** Stores the workspace name with the current time and returns the record as stored. */
export function saveProfileName(name: string): Profile {
  const profile = normaliseProfile({ name, updatedAt: new Date().toISOString() });
  writeStoredJson(storageKeys.profile, profile);
  return profile;
}
