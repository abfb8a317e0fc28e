import type { Language } from './translate';

// Dates, numbers and relative times follow the interface language through the platform's Intl.
const locales: Record<Language, string> = { en: 'en-US', es: 'es-ES' };

export function localeOf(language: Language): string {
  return locales[language];
}

// Formatters are costly to build and the journal views format hundreds of dates at once.
const dateFormatters = new Map<string, Intl.DateTimeFormat>();
const numberFormatters = new Map<string, Intl.NumberFormat>();
const relativeFormatters = new Map<Language, Intl.RelativeTimeFormat>();
const pluralRules = new Map<Language, Intl.PluralRules>();

function cached<T>(cache: Map<string, T>, key: string, make: () => T): T {
  let value = cache.get(key);
  if (!value) {
    value = make();
    cache.set(key, value);
  }
  return value;
}

export function formatDate(
  language: Language,
  value: Date | number,
  options: Intl.DateTimeFormatOptions,
): string {
  const formatter = cached(
    dateFormatters,
    `${language}|${JSON.stringify(options)}`,
    () => new Intl.DateTimeFormat(locales[language], options),
  );
  return formatter.format(value);
}

export function formatNumber(
  language: Language,
  value: number,
  options: Intl.NumberFormatOptions = {},
): string {
  const formatter = cached(
    numberFormatters,
    `${language}|${JSON.stringify(options)}`,
    () => new Intl.NumberFormat(locales[language], options),
  );
  return formatter.format(value);
}

/** "yesterday", "in 3 days", "hace 2 horas": words where the language has them. */
export function formatRelative(
  language: Language,
  value: number,
  unit: Intl.RelativeTimeFormatUnit,
): string {
  let formatter = relativeFormatters.get(language);
  if (!formatter) {
    formatter = new Intl.RelativeTimeFormat(locales[language], { numeric: 'auto' });
    relativeFormatters.set(language, formatter);
  }
  return formatter.format(value, unit);
}

/** The plural category of `count` in `language` ("one", "many", "other", …). */
export function pluralCategory(language: Language, count: number): Intl.LDMLPluralRule {
  let rules = pluralRules.get(language);
  if (!rules) {
    rules = new Intl.PluralRules(locales[language]);
    pluralRules.set(language, rules);
  }
  return rules.select(count);
}
