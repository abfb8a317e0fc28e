// How much journal text one request may carry, and how it is chosen.

import type { SelectionPolicy, SelectionStrategy } from './types';

export const defaultSelectionPolicy: Readonly<SelectionPolicy> = {
  includePrivate: false,
  includeLocked: false,
  maxEntries: 8,
  maxCharactersPerEntry: 1000,
  maxTotalCharacters: 6000,
  strategy: 'relevant',
  minRelevanceScore: 0,
};

const strategies: readonly SelectionStrategy[] = ['relevant', 'newest', 'manual'];

function count(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value)
    ? Math.max(0, Math.floor(value))
    : fallback;
}

/**
 * The default policy with a caller's overrides laid over it. A limit that is not a finite number
 * keeps its default, so a bad figure can never lift a limit.
 */
export function resolvePolicy(overrides: Partial<SelectionPolicy> = {}): SelectionPolicy {
  const base = defaultSelectionPolicy;
  const window = overrides.timeWindowDays;
  const minScore = overrides.minRelevanceScore;
  return {
    includePrivate: overrides.includePrivate === true,
    includeLocked: overrides.includeLocked === true,
    maxEntries: count(overrides.maxEntries, base.maxEntries),
    maxCharactersPerEntry: count(overrides.maxCharactersPerEntry, base.maxCharactersPerEntry),
    maxTotalCharacters: count(overrides.maxTotalCharacters, base.maxTotalCharacters),
    strategy: strategies.includes(overrides.strategy!) ? overrides.strategy! : base.strategy,
    minRelevanceScore:
      typeof minScore === 'number' && !Number.isNaN(minScore) ? minScore : base.minRelevanceScore,
    ...(typeof window === 'number' && Number.isFinite(window) && window >= 0
      ? { timeWindowDays: window }
      : {}),
  };
}
