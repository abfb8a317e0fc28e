import { useContext } from 'react';
import { JournalsContext, type JournalsStore } from './journals-context';

export function useJournals(): JournalsStore {
  const store = useContext(JournalsContext);
  if (!store) throw new Error('useJournals must be used inside JournalsProvider');
  return store;
}
