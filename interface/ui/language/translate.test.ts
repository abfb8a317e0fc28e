import { describe, expect, it } from 'vitest';
import { resolveStartLanguage, translate } from './translate';

describe('translate', () => {
  const partial = {
    en: { greeting: { hello: 'Hello {name}' }, onlyEnglish: 'Only English' },
    es: { greeting: { hello: 'Hola {name}' } },
  };

  it.each([
    { language: 'es', key: 'greeting.hello', params: { name: 'Ana' }, expected: 'Hola Ana' },
    { language: 'es', key: 'onlyEnglish', params: undefined, expected: 'Only English' },
    { language: 'es', key: 'missing.key', params: undefined, expected: 'missing.key' },
    // A walk that stops on a branch, or runs past a text, finds nothing.
    { language: 'en', key: 'greeting', params: undefined, expected: 'greeting' },
    {
      language: 'en',
      key: 'greeting.hello.deeper',
      params: undefined,
      expected: 'greeting.hello.deeper',
    },
    // Without params the text is returned untouched.
    { language: 'en', key: 'greeting.hello', params: undefined, expected: 'Hello {name}' },
    { language: 'en', key: 'greeting.hello', params: {}, expected: 'Hello {name}' },
  ] as const)('$language $key', ({ language, key, params, expected }) => {
    expect(translate(language, key, params as Record<string, string> | undefined, partial)).toBe(
      expected,
    );
  });

  it('fills the placeholders of the real tables', () => {
    expect(translate('en', 'settings.profile.savedItems', { count: 3, plural: 's' })).toBe(
      '3 saved items on this device.',
    );
    expect(translate('en', 'settings.profile.savedItems', { count: 1 })).toBe(
      '1 saved item{plural} on this device.',
    );
    expect(translate('es', 'settings.profile.savedItems', { count: 2, plural: 's' })).toBe(
      '2 elementos guardados en este dispositivo.',
    );
    expect(translate('es', 'sidebar.today')).toBe('Hoy');
    expect(translate('es', 'language.english')).toBe('English');
  });
});

describe('resolveStartLanguage', () => {
  it.each([
    { stored: 'es', platform: 'en-US', expected: 'es' },
    { stored: 'en', platform: 'es-MX', expected: 'en' },
    { stored: 'fr', platform: 'es-MX', expected: 'es' },
    { stored: 'fr', platform: 'en-GB', expected: 'en' },
    { stored: null, platform: 'de', expected: 'en' },
    { stored: null, platform: 'ES', expected: 'es' },
    { stored: null, platform: undefined, expected: 'en' },
  ])('$stored with $platform gives $expected', ({ stored, platform, expected }) => {
    expect(resolveStartLanguage(stored, platform)).toBe(expected);
  });
});
