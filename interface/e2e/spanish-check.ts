import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import { allStrings } from '../ui';
import { sameInBothLanguages } from '../ui/language/same-in-both';

// Checks that a screen shown in Spanish holds no English sentence of the tables, for the
// Spanish walks of every area.

// Every area's tables, as the interface has them.
import.meta.glob(['../{ui,journal,ai,workspace,shell}/**/strings.ts'], { eager: true });

function leaves(table: object, prefix = ''): [string, string][] {
  return Object.entries(table).flatMap(([key, value]) =>
    typeof value === 'string'
      ? [[prefix + key, value]]
      : leaves(value as object, `${prefix}${key}.`),
  );
}

// The English texts that have a Spanish text of their own: none of them may show in Spanish.
const spanish = new Map(leaves(allStrings().es));
const english = [
  ...new Set(
    leaves(allStrings().en)
      .filter(([key, text]) => !sameInBothLanguages.has(key) && spanish.get(key) !== text)
      .map(([, text]) => text.replace(/\{\w+\}/g, '\u0000').trim()),
  ),
].filter((text) => text.length > 1);
const pieces = english.flatMap((text) =>
  text
    .split('\u0000')
    .map((piece) => piece.trim())
    .filter((piece) => piece.split(/\s+/).length >= 3),
);

/** Every text the screen shows or names: text, accessible names, placeholders and the title. */
async function shownTexts(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const out = [document.title];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent?.trim();
      if (text) out.push(text);
    }
    for (const element of document.body.querySelectorAll('*')) {
      for (const name of ['aria-label', 'placeholder', 'title', 'alt', 'aria-valuetext']) {
        const value = element.getAttribute(name)?.trim();
        if (value) out.push(value);
      }
      if (element instanceof HTMLElement && !element.closest('[hidden]')) {
        const own = element.innerText?.trim();
        if (own && element.children.length > 0 && own.length < 400) out.push(own);
      }
    }
    return out;
  });
}

/** English sentences from the tables on the screen now. */
export async function englishOnScreen(page: Page): Promise<string[]> {
  const found = new Set<string>();
  for (const text of await shownTexts(page)) {
    const flat = text.replace(/\s+/g, ' ');
    if (english.includes(flat)) found.add(flat);
    for (const piece of pieces) if (flat.includes(piece)) found.add(piece);
  }
  return [...found];
}

export async function expectSpanish(page: Page, where: string) {
  await page.waitForTimeout(150);
  expect(await englishOnScreen(page), where).toEqual([]);
  expect(await page.evaluate(() => document.documentElement.lang), where).toBe('es');
}

/** Starts the interface in Spanish. */
export async function inSpanish(page: Page): Promise<void> {
  await page.addInitScript(() => localStorage.setItem('norv.language', 'es'));
}
