// Page titles and descriptions. A route without its own uses the root's.

export const rootTitle = 'Quenby — a quiet place to journal';
export const rootDescription =
  'Quenby is a calm, private journaling app. You write first. AI helps only when invited.';

export const rootHead = () => ({
  meta: [
    { charSet: 'utf-8' },
    { name: 'viewport', content: 'width=device-width, initial-scale=1' },
    { title: rootTitle },
    { name: 'description', content: rootDescription },
    { property: 'og:title', content: rootTitle },
    {
      property: 'og:description',
      content:
        'A calm, private journal. Your words are yours. AI is optional, and always a helper — never an authority.',
    },
    { property: 'og:site_name', content: 'Quenby' },
    { property: 'og:type', content: 'website' },
    { name: 'twitter:card', content: 'summary_large_image' },
  ],
});

export function pageHead(title: string, description: string) {
  return () => ({ meta: [{ title }, { name: 'description', content: description }] });
}
