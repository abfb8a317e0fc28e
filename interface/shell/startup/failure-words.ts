import { readLocalText, type StartupFailureText } from '../../foundation';
import { languageStorageKey, resolveStartLanguage, sentenceIn, type Language } from '../../ui';
import { startupStrings } from './strings';

/** The language the interface opens in, known before anything is drawn. */
export function startLanguage(): Language {
  const platform = typeof navigator === 'undefined' ? undefined : navigator.language;
  return resolveStartLanguage(readLocalText(languageStorageKey), platform);
}

/** The failure page's words in the language the interface was opening in. */
export function sayStartupFailure(message: string): StartupFailureText {
  const language = startLanguage();
  const { t } = startupStrings.textIn(language);
  const reason = sentenceIn(language, message);
  return {
    lang: language,
    title: t('failedTitle'),
    advice: t('failedAdvice'),
    reason: reason.text,
    reasonLang: reason.lang,
  };
}
