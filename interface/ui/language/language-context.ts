import { createContext, useContext } from 'react';
import { translate, type Language, type TranslateParams } from './translate';

export interface LanguageContextValue {
  language: Language;
  setLanguage(language: Language): void;
  t(key: string, params?: TranslateParams): string;
}

export const LanguageContext = createContext<LanguageContextValue | null>(null);

// A part drawn on its own (a component test, a sheet outside the app) speaks English.
const english: LanguageContextValue = {
  language: 'en',
  setLanguage() {},
  t: (key, params) => translate('en', key, params),
};

export function useLanguage(): LanguageContextValue {
  return useContext(LanguageContext) ?? english;
}

/** Only the text lookup. */
export function useT(): LanguageContextValue['t'] {
  return useLanguage().t;
}
