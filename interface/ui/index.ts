// The shared interface kit: wrapped primitives, the text box and the interface language.
export { LanguageProvider } from './language/LanguageProvider';
export { useLanguage, useT, type LanguageContextValue } from './language/language-context';
export {
  isLanguage,
  languageStorageKey,
  resolveStartLanguage,
  translate,
  type Language,
  type TranslateParams,
} from './language/translate';
export { Tooltip, TooltipProvider } from './primitives/tooltip';
export { QuietTextField, type QuietTextFieldProps } from './QuietTextField';
