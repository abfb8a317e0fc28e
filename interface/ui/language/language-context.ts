import { createContext, useContext } from 'react';
import type { Language, TranslateParams } from './translate';

export interface LanguageContextValue {
  language: Language;
  setLanguage(language: Language): void;
  t(key: string, params?: TranslateParams): string;
}

export const LanguageContext = createContext<LanguageContextValue | null>(null);

export function useLanguage(): LanguageContextValue {
  const value = useContext(LanguageContext);
  if (!value) throw new Error('useLanguage must be used inside LanguageProvider');
  return value;
}

/** Only the text lookup. */
export function useT(): LanguageContextValue['t'] {
  return useLanguage().t;
}
