import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { readStoredJson, storageKeys, writeStoredJson } from '../../foundation';
import { AiPrefsContext, type AiPrefsStore } from './ai-prefs-context';
import { defaultAiPrefs, type AiPrefs } from './ai-prefs-record';
import { normaliseAiPrefs } from './ai-prefs-normalise';

function loadAiPrefs(): AiPrefs {
  return normaliseAiPrefs(readStoredJson(storageKeys.aiPrefs, null));
}

/**
 * Holds the AI preferences every screen shares. It starts from the defaults and loads the stored
 * record once, after mounting; until then `ready` is false and nothing is written.
 */
export function AiPrefsProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<{ prefs: AiPrefs; ready: boolean }>(() => ({
    prefs: defaultAiPrefs(),
    ready: false,
  }));
  // Changes build on the newest record, not on the last render, so several in one event all land.
  const latest = useRef(state);

  const commit = useCallback((next: { prefs: AiPrefs; ready: boolean }) => {
    latest.current = next;
    setState(next);
  }, []);

  const reload = useCallback(() => commit({ prefs: loadAiPrefs(), ready: true }), [commit]);

  useEffect(() => {
    // The record loads once, after mounting; screens wait for `ready` rather than reading early.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    reload();
  }, [reload]);

  const update = useCallback(
    (change: (prefs: AiPrefs) => AiPrefs) => {
      if (!latest.current.ready) return;
      const prefs = change(latest.current.prefs);
      if (prefs === latest.current.prefs) return;
      writeStoredJson(storageKeys.aiPrefs, prefs);
      commit({ prefs, ready: true });
    },
    [commit],
  );

  const completeSetup = useCallback(
    () => update((prefs) => ({ ...prefs, setupCompleted: true })),
    [update],
  );

  const value = useMemo<AiPrefsStore>(
    () => ({
      prefs: state.prefs,
      ready: state.ready,
      setupCompleted: state.prefs.setupCompleted,
      completeSetup,
      reload,
      update,
    }),
    [state, completeSetup, reload, update],
  );

  return <AiPrefsContext.Provider value={value}>{children}</AiPrefsContext.Provider>;
}
