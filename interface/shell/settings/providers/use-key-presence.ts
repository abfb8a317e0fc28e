import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText } from '../../../foundation';
import {
  hasCloudProviderKey,
  hasCloudProviderKeyQuick,
  type CloudProviderProfile,
} from '../../../ai';

/**
 * Whether each cloud profile's key is in the key store. The page's own record answers at once;
 * the key store is asked whenever the list of profiles changes (and on `refresh`), and its answers
 * replace the record's. Answers to an older question, or after the section has gone, are dropped.
 */
export function useKeyPresence(profiles: readonly CloudProviderProfile[]) {
  const [answers, setAnswers] = useState<Readonly<Record<string, boolean>>>({});
  const [failure, setFailure] = useState<string | null>(null);
  const asked = useRef(new Map<string, number>());
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const ask = useCallback((profileId: string) => {
    const question = (asked.current.get(profileId) ?? 0) + 1;
    asked.current.set(profileId, question);
    hasCloudProviderKey(profileId).then(
      (present) => {
        if (!alive.current || asked.current.get(profileId) !== question) return;
        setAnswers((known) => ({ ...known, [profileId]: present }));
        setFailure(null);
      },
      (reason: unknown) => {
        if (!alive.current || asked.current.get(profileId) !== question) return;
        setFailure(errorText(reason));
      },
    );
  }, []);

  const ids = profiles.map((profile) => profile.id).join('\n');
  useEffect(() => {
    for (const id of ids === '' ? [] : ids.split('\n')) ask(id);
  }, [ids, ask]);

  const present = useCallback(
    (profileId: string) => answers[profileId] ?? hasCloudProviderKeyQuick(profileId),
    [answers],
  );

  // After a key was handed over, the page's own record (just updated) stands in until the key
  // store answers again, so an answer to an earlier question cannot show a stale state.
  const refresh = useCallback(
    (profileId: string) => {
      setAnswers(({ [profileId]: _stale, ...rest }) => rest);
      ask(profileId);
    },
    [ask],
  );

  return { present, refresh, failure };
}
