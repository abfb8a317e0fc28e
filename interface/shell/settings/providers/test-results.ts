import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { ConnectionTestResult } from '../../../ai';

/** The connection tests of the tab, by profile id, for as long as the tab is shown. */
export interface TestResults {
  of(profileId: string): ConnectionTestResult | undefined;
  testing(profileId: string): boolean;
  start(profileId: string): void;
  keep(profileId: string, result: ConnectionTestResult): void;
  forget(profileId: string): void;
}

export function useTestResults(): TestResults {
  const [results, setResults] = useState<Readonly<Record<string, ConnectionTestResult>>>({});
  const [running, setRunning] = useState<ReadonlySet<string>>(new Set());
  // A test that ends after the tab has gone has nowhere to show.
  const shown = useRef(true);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const start = useCallback((id: string) => setRunning((now) => new Set(now).add(id)), []);
  const keep = useCallback((id: string, result: ConnectionTestResult) => {
    if (!shown.current) return;
    setResults((known) => ({ ...known, [id]: result }));
    setRunning((now) => {
      const next = new Set(now);
      next.delete(id);
      return next;
    });
  }, []);
  const forget = useCallback((id: string) => {
    setResults(({ [id]: _gone, ...rest }) => rest);
    setRunning((now) => {
      const next = new Set(now);
      next.delete(id);
      return next;
    });
  }, []);

  return useMemo(
    () => ({
      of: (id) => results[id],
      testing: (id) => running.has(id),
      start,
      keep,
      forget,
    }),
    [results, running, start, keep, forget],
  );
}
