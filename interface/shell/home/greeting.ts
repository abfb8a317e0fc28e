import { formatDate, type Language } from '../../ui';
import { shellStrings } from '../strings';

/** The greeting for the local hour of `now`. */
export function greetingFor(now: Date, language: Language = 'en'): string {
  const hour = now.getHours();
  const { t } = shellStrings.textIn(language);
  if (hour < 5) return t('home.night');
  if (hour < 12) return t('home.morning');
  if (hour < 18) return t('home.afternoon');
  return t('home.evening');
}

/** Today as MONDAY, DECEMBER 14 (LUNES, 14 DE DICIEMBRE in Spanish). */
export function dateLineFor(now: Date, language: Language = 'en'): string {
  return formatDate(language, now, {
    weekday: 'long',
    month: 'long',
    day: 'numeric',
  }).toUpperCase();
}
