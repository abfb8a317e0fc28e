import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useAiPrefs } from '../../../ai';
import { useTheme } from '../../theme';
import {
  comfortLimit,
  copyValues,
  draftReducer,
  initialDraftState,
  isDraftDirty,
  providerEdit,
  writeDraft,
  type DraftAction,
  type DraftState,
} from './settings-draft';
import { SettingsDraftContext, type SettingsDraft } from './settings-draft-context';

/** How long "Saved." stays after an apply. */
export const justSavedMs = 1600;

/**
 * The settings page's draft of the AI helper settings, the chat defaults and the theme. Nothing
 * in it is stored until `apply`; while it holds no edits it follows the stored values.
 */
export function SettingsDraftProvider({ children }: { children: ReactNode }) {
  const prefsStore = useAiPrefs();
  const { prefs, ready } = prefsStore;
  const { theme, setTheme } = useTheme();

  const [state, setState] = useState<DraftState>(() =>
    initialDraftState(copyValues(prefs.helpers, prefs.chat, theme)),
  );
  // Operations build on the newest state, so several in one event all land.
  const latest = useRef(state);
  const [justSaved, setJustSaved] = useState(false);
  const savedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  // The operations reach the stores through a ref, so they stay the same functions throughout.
  const outside = useRef({ prefsStore, setTheme });
  useLayoutEffect(() => {
    outside.current = { prefsStore, setTheme };
  });

  const operations = useMemo(() => {
    const update = (action: DraftAction) => {
      const next = draftReducer(latest.current, action);
      if (next === latest.current) return;
      latest.current = next;
      setState(next);
    };
    const helper = (id: Parameters<SettingsDraft['setHelperEnabled']>[0]) => ({
      change: (change: object) => update({ type: 'helper', id, change }),
    });
    return {
      update,
      setHelperEnabled: (id, enabled) => helper(id).change({ enabled }),
      setHelperProvider: (id, kind) => {
        const { prefs: current } = outside.current.prefsStore;
        update(
          providerEdit(id, kind, { local: current.localProviders, cloud: current.cloudProviders }),
        );
      },
      setHelperProviderId: (id, providerId) => helper(id).change({ providerId }),
      setHelperScope: (id, scope) => helper(id).change({ scope }),
      setHelperTrigger: (id, trigger) => helper(id).change({ trigger }),
      setChatDefaultScope: (defaultScope) => update({ type: 'chat', change: { defaultScope } }),
      setChatPromptPreset: (promptPresetId) => update({ type: 'chat', change: { promptPresetId } }),
      setChatCustomPrompt: (customPrompt) => update({ type: 'chat', change: { customPrompt } }),
      setChatCloudConsentMode: (cloudConsentMode) =>
        update({ type: 'chat', change: { cloudConsentMode } }),
      setChatMonthlyTokenLimit: (limit) => {
        const monthlyTokenLimit = comfortLimit(limit);
        if (monthlyTokenLimit !== null) update({ type: 'chat', change: { monthlyTokenLimit } });
      },
      setDraftTheme: (next) => update({ type: 'theme', theme: next }),
      apply: () => {
        writeDraft(latest.current, outside.current.prefsStore, outside.current.setTheme);
        update({ type: 'applied' });
        clearTimeout(savedTimer.current);
        setJustSaved(true);
        savedTimer.current = setTimeout(() => setJustSaved(false), justSavedMs);
      },
      discard: () => update({ type: 'discard' }),
    } satisfies Omit<
      SettingsDraft,
      | 'baseHelpers'
      | 'baseChat'
      | 'baseTheme'
      | 'draftHelpers'
      | 'draftChat'
      | 'draftTheme'
      | 'isDirty'
      | 'justSaved'
    > & { update(action: DraftAction): void };
  }, []);

  useEffect(() => () => clearTimeout(savedTimer.current), []);

  // The first time the stored record has loaded, base and draft start again from it.
  const loaded = useRef(false);
  useEffect(() => {
    if (!ready || loaded.current) return;
    loaded.current = true;
    operations.update({ type: 'load', helpers: prefs.helpers, chat: prefs.chat });
  }, [ready, prefs.helpers, prefs.chat, operations]);

  // Later changes to the stored values (a removed profile moving a helper) reach a clean draft.
  useEffect(() => {
    if (ready) operations.update({ type: 'stored', helpers: prefs.helpers, chat: prefs.chat });
  }, [ready, prefs.helpers, prefs.chat, operations]);

  // The sidebar's toggle changes the theme at once; an untouched draft theme follows it.
  useEffect(() => {
    operations.update({ type: 'liveTheme', theme });
  }, [theme, operations]);

  const value = useMemo<SettingsDraft>(() => {
    const { update: _internal, ...exposed } = operations;
    return {
      ...exposed,
      baseHelpers: state.base.helpers,
      baseChat: state.base.chat,
      baseTheme: state.base.theme,
      draftHelpers: state.draft.helpers,
      draftChat: state.draft.chat,
      draftTheme: state.draft.theme,
      isDirty: isDraftDirty(state),
      justSaved,
    };
  }, [operations, state, justSaved]);

  return <SettingsDraftContext.Provider value={value}>{children}</SettingsDraftContext.Provider>;
}
