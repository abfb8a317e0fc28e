import { useCallback, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { onLocalTextChange, readLocalText, writeLocalText } from '../../foundation';
import { LanguageContext, type LanguageContextValue } from './language-context';
import {
  isLanguage,
  languageStorageKey,
  resolveStartLanguage,
  translate,
  type Language,
  type TranslateParams,
} from './translate';

function platformLanguage(): string | undefined {
  return typeof navigator === 'undefined' ? undefined : navigator.language;
}

export function LanguageProvider({ children }: { children: ReactNode }) {
  const [language, setLanguageState] = useState<Language>(() =>
    resolveStartLanguage(readLocalText(languageStorageKey), platformLanguage()),
  );

  useLayoutEffect(() => {
    document.documentElement.lang = language;
  }, [language]);

  useLayoutEffect(
    () =>
      onLocalTextChange(languageStorageKey, (value) => {
        if (isLanguage(value)) setLanguageState(value);
      }),
    [],
  );

  const setLanguage = useCallback((next: Language) => {
    setLanguageState(next);
    writeLocalText(languageStorageKey, next);
  }, []);

  const value = useMemo<LanguageContextValue>(
    () => ({
      language,
      setLanguage,
      t: (key: string, params?: TranslateParams) => translate(language, key, params),
    }),
    [language, setLanguage],
  );

  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}
