import { englishStrings, type StringTable } from './strings-en';
import { spanishStrings } from './strings-es';

export type Language = 'en' | 'es';

export const languageStorageKey = 'norv.language';

export type TranslateParams = Record<string, string | number | boolean>;

const tables: Record<Language, StringTable> = { en: englishStrings, es: spanishStrings };

export function isLanguage(value: unknown): value is Language {
  return value === 'en' || value === 'es';
}

function lookup(table: StringTable, key: string): string | undefined {
  let node: string | StringTable | undefined = table;
  for (const part of key.split('.')) {
    if (node === undefined || typeof node === 'string') return undefined;
    node = Object.hasOwn(node, part) ? node[part] : undefined;
  }
  return typeof node === 'string' ? node : undefined;
}

/**
 * The text for a dotted key in `language`, else in English, else the key itself. Placeholders
 * ({name}) are filled only when `params` is given; one without a parameter stays as written.
 */
export function translate(
  language: Language,
  key: string,
  params?: TranslateParams,
  source: Record<Language, StringTable> = tables,
): string {
  const text = lookup(source[language], key) ?? lookup(source.en, key) ?? key;
  if (!params) return text;
  return text.replace(/\{(\w+)\}/g, (placeholder, name: string) =>
    Object.hasOwn(params, name) ? String(params[name]) : placeholder,
  );
}

/**
 * The language the interface opens in: a valid stored choice, else Spanish for a Spanish
 * platform language, else English.
 */
export function resolveStartLanguage(
  stored: string | null,
  platformTag: string | undefined,
): Language {
  if (isLanguage(stored)) return stored;
  if (platformTag && platformTag.toLowerCase().startsWith('es')) return 'es';
  return 'en';
}
