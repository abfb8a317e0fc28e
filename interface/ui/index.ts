// The shared interface kit: wrapped primitives, the text box and the interface language.
export { LanguageProvider } from './language/LanguageProvider';
export { useLanguage, useT, type LanguageContextValue } from './language/language-context';
export {
  defineStrings,
  type AreaStrings,
  type AreaText,
  type PluralKey,
  type TextKey,
} from './language/area-strings';
export {
  formatDate,
  formatNumber,
  formatRelative,
  localeOf,
  pluralCategory,
} from './language/format';
export type { StringTable, StringsShape } from './language/strings-en';
export { Sentence, useSentence } from './language/Sentence';
export { useDayPickerLocale } from './language/day-picker-locale';
export { sentenceIn, type ShownSentence } from './language/sentences';
export {
  allStrings,
  fillPlaceholders,
  isLanguage,
  languages,
  languageStorageKey,
  resolveStartLanguage,
  translate,
  type Language,
  type TranslateParams,
} from './language/translate';
import './primitives/buttons.css';
import './primitives/visually-hidden.css';

export { AlertDialog } from './primitives/alert-dialog';
export { Dialog, DialogClose } from './primitives/dialog';
export { Popover, PopoverClose } from './primitives/popover';
export { SegmentedControl, type SegmentedOption } from './primitives/segmented';
export { Select, type SelectOption } from './primitives/select';
export { Switch } from './primitives/switch';
export { Tabs, TabsContent, TabsList, TabsTrigger } from './primitives/tabs';
export { Tooltip, TooltipProvider } from './primitives/tooltip';
export { QuietTextField, type QuietTextFieldProps } from './QuietTextField';
export { announce, prepareAnnouncer } from './announce/announce';
export {
  canTakeFocus,
  keepFocusOnThePage,
  markOpener,
  restoreFocus,
  useFocusInPlace,
  useReturnFocus,
  type FocusMark,
} from './focus';
