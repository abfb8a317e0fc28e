// The profile: the workspace name shown in settings.

import type { Profile } from './records';

export const profileNameLimit = 32;

export const defaultProfile: Readonly<Profile> = {
  name: 'Personal',
  updatedAt: new Date(0).toISOString(),
};

/** The workspace name as stored: trimmed, cut to 32 characters, "Personal" when empty. */
export function normaliseProfileName(name: string): string {
  let cut = name.trim().slice(0, profileNameLimit);
  // Never keep half of a character that needs two code units.
  if (/[\uD800-\uDBFF]$/.test(cut)) cut = cut.slice(0, -1);
  return cut || defaultProfile.name;
}

export function normaliseProfile(value: unknown): Profile {
  if (typeof value !== 'object' || value === null || Array.isArray(value))
    return { ...defaultProfile };
  const { name, updatedAt } = value as Record<string, unknown>;
  return {
    name: typeof name === 'string' ? normaliseProfileName(name) : defaultProfile.name,
    updatedAt:
      typeof updatedAt === 'string' && updatedAt !== '' ? updatedAt : defaultProfile.updatedAt,
  };
}
