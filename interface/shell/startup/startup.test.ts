// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it } from 'vitest';
import { showStartupFailure } from '../../foundation';
import { sayStartupFailure } from './failure-words';
import { startupStrings } from './strings';

const interfaceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const read = (file: string) => readFileSync(path.join(interfaceRoot, file), 'utf8');

/** Runs the boot script on a page like desktop.html's and gives the words it shows. */
function bootScreen(): { lang: string; shown: string[] } {
  document.documentElement.innerHTML = read('desktop.html')
    .replace(/^<!doctype html>\s*<html[^>]*>/i, '')
    .replace(/<\/html>\s*$/, '');
  document.documentElement.lang = 'en';
  new Function(read('public/language-boot.js'))();
  const lang = document.documentElement.lang;
  const shown = [...document.querySelectorAll('.quenby-boot__text')]
    .filter((text) => getComputedStyle(text).display !== 'none')
    .map((text) => `${text.getAttribute('lang')}: ${text.textContent}`);
  return { lang, shown };
}

afterEach(() => localStorage.clear());

describe('opening Quenby', () => {
  it.each([
    ['es', 'es'],
    ['en', 'en'],
    [null, 'en'],
    ['fr', 'en'],
  ] as const)(
    'the boot screen for a stored %s speaks %s, with the words of the table',
    (stored, language) => {
      if (stored) localStorage.setItem('norv.language', stored);
      expect(bootScreen()).toEqual({
        lang: language,
        shown: [`${language}: ${startupStrings.textIn(language).t('opening')}`],
      });
    },
  );

  it('says it could not open in the stored language, with a known reason in it too', () => {
    const root = document.createElement('div');
    showStartupFailure(root, 'Quenby could not read the local vault.');
    const english = root.innerHTML;
    showStartupFailure(root, 'Quenby could not read the local vault.', sayStartupFailure);
    expect(root.innerHTML).toBe(english);

    localStorage.setItem('norv.language', 'es');
    showStartupFailure(root, 'Quenby could not read the local vault.', sayStartupFailure);
    expect(root.querySelector('main')?.lang).toBe('es');
    expect(root.querySelector('h1')?.textContent).toBe('Quenby no pudo terminar de abrirse.');
    const reason = root.querySelector('[data-startup-error]');
    expect([reason?.textContent, reason?.getAttribute('lang')]).toEqual([
      'Quenby no pudo leer la bóveda local.',
      null,
    ]);
    showStartupFailure(root, 'TypeError: x is undefined', sayStartupFailure);
    expect(root.querySelector('[data-startup-error]')?.getAttribute('lang')).toBe('en');
  });
});
