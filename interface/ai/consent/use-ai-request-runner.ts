import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { AiRequestDraft } from '../context';
import {
  approveDraft,
  localCopyOfDraft,
  runAndRecord,
  userMessageOfError,
  type AiBridge,
  type AiResponse,
} from '../pipeline';
import {
  firstLocalProfile,
  useAiPrefs,
  type AiHistoryEntry,
  type ResolvedProvider,
} from '../prefs';
import type { ConsentDialogProps } from './ConsentDialog';
import type { ConsentMode } from './consent-texts';

/** How a request came to be sent. */
export type ConsentAnswer =
  /** Local, or a draft that needed no consent. */
  | 'not-needed'
  /** The user had already allowed cloud requests for this chat. */
  | 'already-allowed'
  /** "Send once". */
  | 'sent-once'
  /** "Allow for this chat": later cloud messages of the chat may skip the dialog. */
  | 'allowed-for-chat'
  /** "Use local instead": the local copy of the draft went to the first local profile. */
  | 'used-local';

export type AiRequestOutcome =
  | {
      status: 'answered';
      consent: ConsentAnswer;
      /** The draft that was run (for "Use local instead", the local copy). */
      draft: AiRequestDraft;
      response: AiResponse;
      historyEntry: AiHistoryEntry;
    }
  | {
      status: 'failed';
      consent: ConsentAnswer;
      draft: AiRequestDraft;
      /** The one sentence to show where the reply would have been. */
      message: string;
      error: unknown;
    }
  /** The user cancelled or closed the consent dialog: nothing was sent. */
  | { status: 'cancelled' }
  /** Another request of this screen was in flight or waiting for consent: nothing was done. */
  | { status: 'busy' };

export interface AiRequestOptions {
  /** How the dialog asks when the draft needs cloud consent; `single` unless told. */
  consentMode?: ConsentMode;
  /** The user already allowed cloud requests for this chat, so no dialog opens. */
  consentGiven?: boolean;
  /** Called once a request sent without a dialog has been handed to the host. */
  onSent?: () => void;
}

export interface AiRequestRunner {
  /** A request is being sent. */
  busy: boolean;
  /** The draft waiting for the user's answer in the consent dialog. */
  pending: AiRequestDraft | null;
  /**
   * Sends a draft: at once when it is ready, after the consent dialog when it needs cloud
   * consent. Successful runs are recorded in the request log; failures only come back as
   * their sentence. Resolves when the request has ended one way or another.
   */
  request(
    draft: AiRequestDraft,
    provider: ResolvedProvider,
    options?: AiRequestOptions,
  ): Promise<AiRequestOutcome>;
  /** Spread onto `<ConsentDialog>`. */
  consentDialog: ConsentDialogProps;
}

interface Pending {
  draft: AiRequestDraft;
  provider: ResolvedProvider;
  mode: ConsentMode;
  resolve(outcome: AiRequestOutcome): void;
}

export interface AiRequestRunnerOptions {
  /** The host bridge; the published one when not given. */
  bridge?: AiBridge | null;
}

/**
 * One screen's AI requests, one at a time, with the consent dialog they may need. A screen
 * renders `<ConsentDialog {...runner.consentDialog} />` and awaits `runner.request(...)`.
 */
export function useAiRequestRunner(options: AiRequestRunnerOptions = {}): AiRequestRunner {
  const store = useAiPrefs();
  const latest = useRef({ store, bridge: options.bridge });
  useEffect(() => {
    latest.current = { store, bridge: options.bridge };
  });

  const [busy, setBusy] = useState(false);
  const [pending, setPending] = useState<Pending | null>(null);
  const busyRef = useRef(false);
  const pendingRef = useRef<Pending | null>(null);

  const settlePending = useCallback(() => {
    const waiting = pendingRef.current;
    pendingRef.current = null;
    setPending(null);
    return waiting;
  }, []);

  const run = useCallback(
    async (
      draft: AiRequestDraft,
      provider: ResolvedProvider,
      consent: ConsentAnswer,
      onSent?: () => void,
    ): Promise<AiRequestOutcome> => {
      busyRef.current = true;
      setBusy(true);
      try {
        const { store: current, bridge } = latest.current;
        const { response, historyEntry } = await runAndRecord(draft, provider, {
          record: current.addAiHistoryEntry,
          ...(bridge !== undefined ? { bridge } : {}),
          ...(onSent ? { onSent } : {}),
        });
        return { status: 'answered', consent, draft, response, historyEntry };
      } catch (error) {
        return { status: 'failed', consent, draft, message: userMessageOfError(error), error };
      } finally {
        busyRef.current = false;
        setBusy(false);
      }
    },
    [],
  );

  const request = useCallback(
    async (
      draft: AiRequestDraft,
      provider: ResolvedProvider,
      requestOptions: AiRequestOptions = {},
    ): Promise<AiRequestOutcome> => {
      if (busyRef.current || pendingRef.current) return { status: 'busy' };
      const { onSent } = requestOptions;
      if (draft.status !== 'needs-cloud-confirmation') {
        return run(draft, provider, 'not-needed', onSent);
      }
      if (requestOptions.consentGiven) {
        return run(approveDraft(draft), provider, 'already-allowed', onSent);
      }
      return new Promise<AiRequestOutcome>((resolve) => {
        const waiting: Pending = {
          draft,
          provider,
          mode: requestOptions.consentMode ?? 'single',
          resolve,
        };
        pendingRef.current = waiting;
        setPending(waiting);
      });
    },
    [run],
  );

  // A screen that goes away with a question open has its request end as cancelled.
  useEffect(
    () => () => {
      pendingRef.current?.resolve({ status: 'cancelled' });
      pendingRef.current = null;
    },
    [],
  );

  const onCancel = useCallback(() => {
    settlePending()?.resolve({ status: 'cancelled' });
  }, [settlePending]);

  const onConfirm = useCallback(() => {
    const waiting = settlePending();
    if (!waiting) return;
    const answer = waiting.mode === 'session' ? 'allowed-for-chat' : 'sent-once';
    void run(approveDraft(waiting.draft), waiting.provider, answer).then(waiting.resolve);
  }, [run, settlePending]);

  const localProfile = firstLocalProfile(store.prefs);
  const onUseLocal = useCallback(() => {
    const waiting = settlePending();
    const profile = firstLocalProfile(latest.current.store.prefs);
    if (!waiting) return;
    if (!profile) {
      waiting.resolve({ status: 'cancelled' });
      return;
    }
    void run(
      localCopyOfDraft(waiting.draft, profile),
      { kind: 'local', entry: profile },
      'used-local',
    ).then(waiting.resolve);
  }, [run, settlePending]);

  const consentDialog = useMemo<ConsentDialogProps>(
    () => ({
      draft: pending?.draft ?? null,
      open: pending !== null,
      mode: pending?.mode ?? 'single',
      onCancel,
      onConfirm,
      ...(localProfile ? { onUseLocal } : {}),
    }),
    [pending, onCancel, onConfirm, onUseLocal, localProfile],
  );

  return { busy, pending: pending?.draft ?? null, request, consentDialog };
}
