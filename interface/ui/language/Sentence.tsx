import { useCallback } from 'react';
import { useLanguage } from './language-context';
import { sentenceIn, type ShownSentence } from './sentences';

/** Shows an English sentence from outside the screens in the interface language. */
export function useSentence(): (english: string) => ShownSentence {
  const { language } = useLanguage();
  return useCallback((english: string) => sentenceIn(language, english), [language]);
}

/** A sentence from the host or the app's own logic; one the tables do not know keeps lang="en". */
export function Sentence({ text }: { text: string }) {
  const { language } = useLanguage();
  const shown = sentenceIn(language, text);
  return shown.lang === language ? <>{shown.text}</> : <span lang={shown.lang}>{shown.text}</span>;
}
