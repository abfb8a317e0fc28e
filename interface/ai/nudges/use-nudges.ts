import { useCallback, useEffect, useRef, useState } from 'react';
import { useJournals } from '../../journal';
import type { WritingScreenHandle } from '../../journal/editor';
import { useAiRequestRunner, type AiRequestRunnerOptions } from '../consent';
import { checkProvider } from '../pipeline';
import { hasCloudProviderKeyQuick, resolveHelperProvider, useAiPrefs } from '../prefs';
import { AutoNudgeTrigger, type TriggerClock } from './auto-trigger';
import { buildNudgeDraft } from './nudge-draft';
import { shapeNudgeReply } from './shape-reply';
import { nudgeStrings } from './strings';

/** What the nudge card shows: a nudge or a failure sentence, and whose it is. */
export interface ShownNudge {
  text: string;
  label: string;
  /** The text is the app's own sentence (in English, shown in the interface language). */
  failure?: boolean;
}

export interface NudgesOptions extends AiRequestRunnerOptions {
  /** The automatic trigger's clock; the system's when not given. */
  clock?: TriggerClock;
}

/**
 * Tamsel's nudges on one new-entry screen: the card, hiding Tamsel for this entry, one request
 * at a time (manual, or automatic after a pause) with the consent a cloud nudge needs.
 */
export function useNudges(screen: WritingScreenHandle, options: NudgesOptions = {}) {
  const store = useAiPrefs();
  const { entries } = useJournals();
  const runner = useAiRequestRunner(options.bridge !== undefined ? { bridge: options.bridge } : {});
  const helper = store.prefs.helpers.nudges;
  const addedPrefix = nudgeStrings.useText().t('addedPrefix');

  const [shown, setShown] = useState<ShownNudge | null>(null);
  const [hidden, setHidden] = useState(false);
  // From the press (or the pause) until the request has ended, the consent question included.
  const [requesting, setRequesting] = useState(false);
  const inFlight = useRef(false);
  const mounted = useRef(true);
  const latest = useRef({ store, entries, runner });
  useEffect(() => {
    latest.current = { store, entries, runner };
  });
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // A nudge that comes back after the screen has gone has nowhere to show; its log record stays.
  const show = useCallback((nudge: ShownNudge) => {
    if (mounted.current) setShown(nudge);
  }, []);

  const requestNudge = useCallback(
    async (automatic: boolean) => {
      if (inFlight.current) return;
      inFlight.current = true;
      setRequesting(true);
      try {
        const { store: current, entries: journal } = latest.current;
        const settings = current.prefs.helpers.nudges;
        const provider = resolveHelperProvider(current.prefs, 'nudges', hasCloudProviderKeyQuick);
        if (!provider.entry) {
          show({ text: nudgeStrings.en.noProvider, label: 'Quenby', failure: true });
          return;
        }
        const profileLabel = provider.entry.label;
        const check = await checkProvider(provider);
        if (!check.ok) {
          show({ text: check.message, label: profileLabel, failure: true });
          return;
        }
        const draft = buildNudgeDraft({
          draft: screen.current(),
          scope: settings.scope,
          trigger: automatic ? 'auto' : 'manual',
          entries: journal,
          providerKind: provider.kind,
          providerLabel: profileLabel,
        });
        const outcome = await latest.current.runner.request(draft, provider, {
          consentMode: 'single',
        });
        if (outcome.status === 'answered') {
          show({
            text: shapeNudgeReply(outcome.response.text),
            label: outcome.response.providerLabel,
          });
        } else if (outcome.status === 'failed') {
          show({
            text: outcome.message,
            label: outcome.draft.providerLabel ?? profileLabel,
            failure: true,
          });
        }
      } finally {
        inFlight.current = false;
        if (mounted.current) setRequesting(false);
      }
    },
    [screen, show],
  );

  const requestRef = useRef(requestNudge);
  useEffect(() => {
    requestRef.current = requestNudge;
  }, [requestNudge]);

  const armed =
    store.ready &&
    helper.enabled &&
    helper.trigger === 'auto' &&
    !hidden &&
    shown === null &&
    !requesting;
  const armedRef = useRef(armed);
  const triggerRef = useRef<AutoNudgeTrigger | null>(null);
  useEffect(() => {
    armedRef.current = armed;
    triggerRef.current?.setArmed(armed);
  }, [armed]);

  const clock = options.clock;
  useEffect(() => {
    const trigger = new AutoNudgeTrigger({
      readBody: () => screen.current().body,
      fire: () => void requestRef.current(true),
      ...(clock ? { clock } : {}),
    });
    triggerRef.current = trigger;
    trigger.setArmed(armedRef.current);
    const stop = screen.onBodyChange(() => trigger.bodyChanged());
    return () => {
      stop();
      trigger.dispose();
      triggerRef.current = null;
    };
  }, [screen, clock]);

  const addToEntry = useCallback(() => {
    if (!shown) return;
    screen.appendParagraph(`${addedPrefix}${shown.text}`);
    setShown(null);
  }, [screen, shown, addedPrefix]);

  return {
    helper,
    shown,
    hidden,
    /** A request is on its way (not while the consent question waits). */
    busy: requesting && runner.pending === null,
    consentDialog: runner.consentDialog,
    requestNudge: useCallback(() => void requestNudge(false), [requestNudge]),
    dismiss: useCallback(() => setShown(null), []),
    addToEntry,
    toggleHidden: useCallback(() => setHidden((value) => !value), []),
  };
}
