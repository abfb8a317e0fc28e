// Page titles and descriptions, in English here; the document head shows them in the interface
// language. A route without its own uses the root's.
import { shellStrings } from '../strings';

const pages = shellStrings.en.pages;

export const rootTitle = pages.rootTitle;
export const rootDescription = pages.rootDescription;

export const rootHead = () => ({
  meta: [
    { charSet: 'utf-8' },
    { name: 'viewport', content: 'width=device-width, initial-scale=1' },
    { title: rootTitle },
    { name: 'description', content: rootDescription },
    { property: 'og:title', content: rootTitle },
    { property: 'og:description', content: pages.rootShare },
    { property: 'og:site_name', content: 'Quenby' },
    { property: 'og:type', content: 'website' },
    { name: 'twitter:card', content: 'summary_large_image' },
  ],
});

export function pageHead(title: string, description: string) {
  return () => ({ meta: [{ title }, { name: 'description', content: description }] });
}

export { pages as pageTexts };
