import { es } from 'react-day-picker/locale';
import { useLanguage } from './language-context';

/** The month calendar's names of months and days in the interface language. */
export function useDayPickerLocale() {
  return useLanguage().language === 'es' ? es : undefined;
}
