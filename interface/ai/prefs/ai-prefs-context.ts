import { createContext, useContext } from 'react';
import type { AiPrefs } from './ai-prefs-record';

export interface AiPrefsStore {
  /** The current record. */
  prefs: AiPrefs;
  /** False until the stored record has been loaded. */
  ready: boolean;
  setupCompleted: boolean;
  completeSetup(): void;
  /** Reads and normalises the stored record again (after an import or a data reset). */
  reload(): void;
  /**
   * Applies a change to the record and writes the whole record. The building block for every
   * named operation; ignored until the record has loaded, so nothing is written before `ready`.
   */
  update(change: (prefs: AiPrefs) => AiPrefs): void;
}

export const AiPrefsContext = createContext<AiPrefsStore | null>(null);

export function useAiPrefs(): AiPrefsStore {
  const value = useContext(AiPrefsContext);
  if (!value) throw new Error('useAiPrefs must be used inside AiPrefsProvider');
  return value;
}
