import { useMatches } from '@tanstack/react-router';
import { useLayoutEffect } from 'react';
import { sentenceIn, useLanguage } from '../../ui';

type MetaTag = Record<string, string | undefined> & { title?: string };

function upsertMeta(attribute: 'name' | 'property', key: string, content: string) {
  let element = [...document.head.querySelectorAll('meta')].find(
    (meta) => meta.getAttribute(attribute) === key,
  );
  if (!element) {
    element = document.createElement('meta');
    element.setAttribute(attribute, key);
    document.head.append(element);
  }
  if (element.content !== content) element.content = content;
}

/**
 * Puts the deepest route's title and meta tags on the document. The start page already carries
 * a title and a description, so these are updated in place rather than added beside them.
 */
export function DocumentHead() {
  const metas = useMatches({
    select: (matches) => matches.map((match) => (match.meta ?? []) as MetaTag[]),
  });

  const { language } = useLanguage();

  useLayoutEffect(() => {
    // Routes name their titles in English; the document shows them in the interface language.
    const shown = (text: string) => sentenceIn(language, text).text;
    let title: string | undefined;
    const named = new Map<string, { attribute: 'name' | 'property'; content: string }>();
    for (const tags of metas) {
      for (const tag of tags) {
        if (!tag) continue;
        if (tag.title) title = tag.title;
        const attribute = tag.name ? 'name' : tag.property ? 'property' : null;
        const key = tag.name ?? tag.property;
        if (attribute && key && typeof tag.content === 'string') {
          named.set(`${attribute}:${key}`, { attribute, content: shown(tag.content) });
        }
      }
    }
    if (title !== undefined) title = shown(title);
    if (title !== undefined && document.title !== title) document.title = title;
    for (const [id, { attribute, content }] of named) {
      upsertMeta(attribute, id.slice(attribute.length + 1), content);
    }
  }, [metas, language]);

  return null;
}
