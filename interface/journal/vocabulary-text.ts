import { useLanguage, type Language } from '../ui';
import { vocabularyStrings } from './strings';
import { colorName } from './vocabulary';

type Named = { id: string; label: string };
type Group = 'moods' | 'topics';

/** Built-in moods and topics in the interface language; the writer's own stay as written. */
export function vocabularyIn(language: Language) {
  const table = vocabularyStrings.tableIn(language);
  const english = vocabularyStrings.en;
  const pick = (group: Group, item: Named): string => {
    const builtIn: Readonly<Record<string, string>> = english[group];
    const shown: Readonly<Record<string, string>> = table[group];
    return Object.hasOwn(builtIn, item.id) && builtIn[item.id] === item.label
      ? (shown[item.id] ?? item.label)
      : item.label;
  };
  return {
    mood: (mood: Named) => pick('moods', mood),
    topic: (topic: Named) => pick('topics', topic),
    /** A journal colour's name; a colour from elsewhere is named by its value. */
    color: (color: string) => {
      const english = colorName(color);
      const shown: Readonly<Record<string, string>> = table.colors;
      const key = english.toLowerCase();
      return Object.hasOwn(shown, key) ? (shown[key] as string) : english;
    },
  };
}

export function useVocabulary() {
  return vocabularyIn(useLanguage().language);
}
