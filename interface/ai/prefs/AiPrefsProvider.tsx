import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { readStoredJson, storageKeys, writeStoredJson } from '../../foundation';
import * as changes from './ai-prefs-changes';
import { AiPrefsContext, type AiPrefsStore } from './ai-prefs-context';
import { normaliseAiPrefs } from './ai-prefs-normalise';
import { defaultAiPrefs, type AiPrefs } from './ai-prefs-record';

type Operations = Omit<AiPrefsStore, 'prefs' | 'ready' | 'setupCompleted'>;

interface State {
  prefs: AiPrefs;
  ready: boolean;
}

const notLoaded = 'AI preferences are not loaded yet; the change was not saved.';

/**
 * Holds the AI preferences every screen shares. It starts from the defaults and loads the stored
 * record once, after mounting; until then `ready` is false and nothing is written. After that
 * every change writes the whole record, members this version does not know included.
 */
export function AiPrefsProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<State>(() => ({ prefs: defaultAiPrefs(), ready: false }));
  // Changes build on the newest record, not on the last render, so several in one event all land.
  const latest = useRef(state);

  const operations = useMemo<Operations>(() => {
    const commit = (next: State) => {
      latest.current = next;
      setState(next);
    };

    const change = (apply: (prefs: AiPrefs) => AiPrefs) => {
      if (!latest.current.ready) {
        console.warn(notLoaded);
        return;
      }
      const prefs = apply(latest.current.prefs);
      if (prefs === latest.current.prefs) return;
      writeStoredJson(storageKeys.aiPrefs, prefs);
      commit({ prefs, ready: true });
    };

    // Adding returns the new profile, which callers go on to use (a key is saved under its id),
    // so an add that cannot be saved fails loudly instead of handing out a profile that is not
    // in the record.
    const add = <P,>(apply: (prefs: AiPrefs) => { prefs: AiPrefs; profile: P }): P => {
      if (!latest.current.ready) throw new Error(notLoaded);
      const { prefs, profile } = apply(latest.current.prefs);
      writeStoredJson(storageKeys.aiPrefs, prefs);
      commit({ prefs, ready: true });
      return profile;
    };

    return {
      setHelperEnabled: (id, enabled) => change((p) => changes.setHelperEnabled(p, id, enabled)),
      setHelperProvider: (id, kind) => change((p) => changes.setHelperProvider(p, id, kind)),
      setHelperProviderId: (id, providerId) =>
        change((p) => changes.setHelperProviderId(p, id, providerId)),
      setHelperScope: (id, scope) => change((p) => changes.setHelperScope(p, id, scope)),
      setHelperTrigger: (id, trigger) => change((p) => changes.setHelperTrigger(p, id, trigger)),
      setChatDefaultScope: (scope) => change((p) => changes.setChatDefaultScope(p, scope)),
      setChatPromptPreset: (preset) => change((p) => changes.setChatPromptPreset(p, preset)),
      setChatCustomPrompt: (prompt) => change((p) => changes.setChatCustomPrompt(p, prompt)),
      setChatCloudConsentMode: (mode) => change((p) => changes.setChatCloudConsentMode(p, mode)),
      setChatMonthlyTokenLimit: (limit) =>
        change((p) => changes.setChatMonthlyTokenLimit(p, limit)),
      addLocalProvider: (input) => add((p) => changes.addLocalProvider(p, input)),
      updateLocalProvider: (id, update) =>
        change((p) => changes.updateLocalProvider(p, id, update)),
      removeLocalProvider: (id) => change((p) => changes.removeLocalProvider(p, id)),
      addCloudProvider: (input) => add((p) => changes.addCloudProvider(p, input)),
      updateCloudProvider: (id, update) =>
        change((p) => changes.updateCloudProvider(p, id, update)),
      removeCloudProvider: (id) => change((p) => changes.removeCloudProvider(p, id)),
      completeSetup: () => change(changes.completeSetup),
      addAiHistoryEntry: (entry) => change((p) => changes.addAiHistoryEntry(p, entry)),
      addSampleRequests: () => change((p) => changes.addSampleRequests(p, Date.now())),
      clearRequests: () => change(changes.clearRequests),
      removeRequest: (id) => change((p) => changes.removeRequest(p, id)),
      reload: () =>
        commit({ prefs: normaliseAiPrefs(readStoredJson(storageKeys.aiPrefs, null)), ready: true }),
      reset: () => change(() => defaultAiPrefs()),
    };
  }, []);

  useEffect(() => {
    // The record loads once, after mounting; screens wait for `ready` rather than reading early.
    operations.reload();
  }, [operations]);

  const value = useMemo<AiPrefsStore>(
    () => ({
      ...operations,
      prefs: state.prefs,
      ready: state.ready,
      setupCompleted: state.prefs.setupCompleted,
    }),
    [operations, state],
  );

  return <AiPrefsContext.Provider value={value}>{children}</AiPrefsContext.Provider>;
}
