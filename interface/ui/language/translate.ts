import { englishStrings, type StringTable } from './strings-en';
import { spanishStrings } from './strings-es';

export type Language = 'en' | 'es';

export const languageStorageKey = 'norv.language';

export type TranslateParams = Record<string, string | number | boolean>;

// Every area's tables are added beside the shell's under the area's name (see area-strings).
const tables: Record<Language, StringTable> = {
  en: structuredClone(englishStrings),
  es: structuredClone(spanishStrings) as StringTable,
};

export const languages: readonly Language[] = ['en', 'es'];

/** The tables every lookup walks; areas add theirs with `addStrings`. */
export function allStrings(): Readonly<Record<Language, StringTable>> {
  return tables;
}

let revision = 0;

/** Bumped whenever a table is added, so derived indexes know to rebuild. */
export function stringsRevision(): number {
  return revision;
}

/** Adds one area's tables under `area` (a dotted name such as "journal.browser"). */
export function addStrings(area: string, byLanguage: Record<Language, StringTable>): void {
  for (const language of languages) {
    const parts = area.split('.');
    const last = parts.pop() as string;
    let node = tables[language];
    for (const part of parts) {
      const next = node[part];
      if (typeof next === 'string') throw new Error(`The text ${part} is not a table: ${area}`);
      if (!next) node[part] = {};
      node = node[part] as StringTable;
    }
    node[last] = byLanguage[language];
  }
  revision += 1;
}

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
  return params ? fillPlaceholders(text, params) : text;
}

/** The text for `key` in `language` only, without falling back. */
export function lookupText(language: Language, key: string): string | undefined {
  return lookup(tables[language], key);
}

export function fillPlaceholders(text: string, params: TranslateParams): string {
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
