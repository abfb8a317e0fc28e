import { describe, expect, it } from 'vitest';
import type { StringTable } from './strings-en';
import { allStrings, translate } from './translate';
import { sentenceIn } from './sentences';
import { sameInBothLanguages } from './same-in-both';

// Every area's tables, found the way the build finds them.
import.meta.glob(['../../{ui,journal,ai,workspace,shell}/**/strings.ts'], { eager: true });

function leaves(table: StringTable, prefix = ''): [string, string][] {
  return Object.entries(table).flatMap(([key, value]) =>
    typeof value === 'string' ? [[prefix + key, value]] : leaves(value, `${prefix}${key}.`),
  );
}

describe('the language tables', () => {
  const english = new Map(leaves(allStrings().en));
  const spanish = new Map(leaves(allStrings().es));

  it('have the same keys in both languages', () => {
    expect([...spanish.keys()].sort()).toEqual([...english.keys()].sort());
  });

  it('translate every text, except words that are the same in both', () => {
    const untranslated = [...english]
      .filter(([key, text]) => spanish.get(key) === text && !sameInBothLanguages.has(key))
      .map(([key]) => key);
    expect(untranslated).toEqual([]);
    // The list names only keys that exist and really are the same.
    for (const key of sameInBothLanguages) expect(spanish.get(key), key).toBe(english.get(key));
  });

  it('keep the placeholders of the English text', () => {
    const names = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();
    const mismatched = [...english]
      .filter(([key, text]) => {
        const other = spanish.get(key);
        // A Spanish text may leave a plural placeholder out (it can say "perfil(es)").
        return other !== undefined && names(other).some((name) => !names(text).includes(name));
      })
      .map(([key]) => key);
    expect(mismatched).toEqual([]);
  });

  it('show a known English sentence in Spanish, and leave an unknown one English', () => {
    expect(sentenceIn('es', translate('en', 'storage.fallback.stillClosed'))).toEqual({
      text: translate('es', 'storage.fallback.stillClosed'),
      lang: 'es',
    });
    expect(sentenceIn('es', 'Something the tables never said.')).toEqual({
      text: 'Something the tables never said.',
      lang: 'en',
    });
    expect(sentenceIn('en', 'Anything.')).toEqual({ text: 'Anything.', lang: 'en' });
  });
});
