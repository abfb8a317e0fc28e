import { useMemo } from 'react';
import { formatNumber, pluralCategory } from './format';
import { useLanguage } from './language-context';
import type { StringTable, StringsShape } from './strings-en';
import {
  addStrings,
  fillPlaceholders,
  lookupText,
  translate,
  type Language,
  type TranslateParams,
} from './translate';

/** Every dotted key of a table whose value is a text. */
export type TextKey<T> = {
  [K in keyof T & string]: T[K] extends string ? K : `${K}.${TextKey<T[K]>}`;
}[keyof T & string];

/** Keys of plural groups: a table with at least `one` and `other`, chosen by the count. */
export type PluralKey<T> =
  TextKey<T> extends infer K ? (K extends `${infer P}.other` ? P : never) : never;

export interface AreaText<T> {
  language: Language;
  t(key: TextKey<T>, params?: TranslateParams): string;
  /** The plural form of `key` for `count`; `{count}` is filled with the count in the language's digits. */
  plural(key: PluralKey<T>, count: number, params?: TranslateParams): string;
}

export interface AreaStrings<T> {
  /** The area's name, under which its keys live in the shared lookup. */
  area: string;
  en: T;
  es: StringsShape<T>;
  /** The area's texts in the current language. */
  useText(): AreaText<T>;
  /** The same, for code outside React. */
  textIn(language: Language): AreaText<T>;
  /** The whole table in the current language, for screens that read texts as fields. */
  useTable(): StringsShape<T>;
  tableIn(language: Language): StringsShape<T>;
}

function pluralText(
  language: Language,
  fullKey: string,
  count: number,
  params?: TranslateParams,
): string {
  const category = pluralCategory(language, count);
  const fullParams = { count: formatNumber(language, count), ...params };
  const text =
    lookupText(language, `${fullKey}.${category}`) ?? lookupText(language, `${fullKey}.other`);
  return text === undefined
    ? translate(language, `${fullKey}.other`, fullParams)
    : fillPlaceholders(text, fullParams);
}

function areaText<T>(area: string, language: Language): AreaText<T> {
  return {
    language,
    t: (key, params) => translate(language, `${area}.${key}`, params),
    plural: (key, count, params) => pluralText(language, `${area}.${key}`, count, params),
  };
}

/**
 * One area's texts in every language. The Spanish table must have the English table's shape,
 * so a key missing in one language fails the type check.
 */
export function defineStrings<T extends StringTable>(
  area: string,
  en: T,
  es: StringsShape<T>,
): AreaStrings<T> {
  addStrings(area, { en, es: es as StringTable });
  return {
    area,
    en,
    es,
    useText() {
      const { language } = useLanguage();
      return useMemo(() => areaText<T>(area, language), [language]);
    },
    textIn: (language) => areaText<T>(area, language),
    useTable() {
      const { language } = useLanguage();
      return language === 'es' ? es : (en as StringsShape<T>);
    },
    tableIn: (language) => (language === 'es' ? es : (en as StringsShape<T>)),
  };
}
