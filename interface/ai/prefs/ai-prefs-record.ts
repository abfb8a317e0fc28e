// The AI preferences record stored under norv.aiPrefs. Only what the shell needs is understood
// here so far; every other member is carried through loading and saving untouched.

export interface AiPrefs {
  [member: string]: unknown;
  setupCompleted: boolean;
}

export function defaultAiPrefs(): AiPrefs {
  return { setupCompleted: false };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/**
 * The defaults, overlaid by every stored member, overlaid by the normalised members. An
 * unreadable record reads as the defaults.
 */
export function normaliseAiPrefs(stored: unknown): AiPrefs {
  const record = isRecord(stored) ? stored : {};
  return {
    ...defaultAiPrefs(),
    ...record,
    setupCompleted: record.setupCompleted === true,
  };
}
