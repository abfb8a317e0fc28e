import { useMemo } from 'react';
import { useAutomaticBackups } from '../../ai/data-tools';
import { useJournals } from '../../journal';

/** Keeps the automatic backup schedule while Quenby is open; draws nothing. */
export function AutomaticBackups() {
  const { journals, entries } = useJournals();
  const lists = useMemo(() => ({ journals, entries }), [journals, entries]);
  useAutomaticBackups(lists);
  return null;
}
