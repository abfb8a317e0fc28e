// The host's sentences are known wherever a sentence is shown, whatever screen has loaded.
import './host/strings';
import type { StringTable } from './strings-en';
import { allStrings, lookupText, stringsRevision, type Language } from './translate';

// Sentences made outside the screens (the host's failure sentences, the AI pipeline's, the data
// tools') arrive as English text. The screens show them in the interface language by finding the
// English text in the tables and taking the same key in the current language; a text with
// placeholders matches with any values in their place. A sentence the tables do not know stays
// English and says so with its `lang`.

export interface ShownSentence {
  text: string;
  lang: Language;
}

interface Template {
  key: string;
  pattern: RegExp;
  names: string[];
}

let builtAt = -1;
const exact = new Map<string, string>();
let templates: Template[] = [];

function escape(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

function build(): void {
  exact.clear();
  templates = [];
  const walk = (table: StringTable, prefix: string) => {
    for (const [name, value] of Object.entries(table)) {
      const key = prefix + name;
      if (typeof value !== 'string') {
        walk(value, `${key}.`);
        continue;
      }
      const names = [...value.matchAll(/\{(\w+)\}/g)].map((match) => match[1] as string);
      if (names.length === 0) {
        if (!exact.has(value)) exact.set(value, key);
        continue;
      }
      const source = value
        .split(/\{\w+\}/)
        .map(escape)
        .join('([\\s\\S]+?)');
      templates.push({ key, names, pattern: new RegExp(`^${source}$`) });
    }
  };
  walk(allStrings().en, '');
  // Longer templates first: the most specific wording wins.
  templates.sort((a, b) => b.pattern.source.length - a.pattern.source.length);
  builtAt = stringsRevision();
}

/** The text for a sentence the tables know whole, in `language`. */
function wholeIn(language: Language, english: string): string | undefined {
  const key = exact.get(english);
  if (key !== undefined) return lookupText(language, key);
  for (const template of templates) {
    const match = template.pattern.exec(english);
    if (!match) continue;
    const text = lookupText(language, template.key);
    if (text === undefined) return undefined;
    const values = new Map(template.names.map((name, index) => [name, match[index + 1] ?? '']));
    return text.replace(/\{(\w+)\}/g, (placeholder, name: string) =>
      values.has(name) ? (values.get(name) as string) : placeholder,
    );
  }
  return undefined;
}

// A failure is often told as two known sentences in a row: the host's reason, then what that
// meant for the change ("… Nothing was changed."). Each is shown on its own; one sentence the
// tables do not know keeps the whole text English.
function shownIn(language: Language, english: string): string | undefined {
  const whole = wholeIn(language, english);
  if (whole !== undefined) return whole;
  for (const end of english.matchAll(/[.!?] +/g)) {
    const head = wholeIn(language, english.slice(0, end.index + 1));
    if (head === undefined) continue;
    const tail = shownIn(language, english.slice(end.index + end[0].length));
    if (tail !== undefined) return `${head} ${tail}`;
  }
  return undefined;
}

export function sentenceIn(language: Language, english: string): ShownSentence {
  if (language === 'en') return { text: english, lang: 'en' };
  if (builtAt !== stringsRevision()) build();
  const text = shownIn(language, english);
  return text === undefined ? { text: english, lang: 'en' } : { text, lang: language };
}
