import { fillPlaceholders, type Language } from '../../ui';
import { glossaryStrings } from './strings';
// The AI terms Quenby explains where they first come up: setup, the welcome and the chat.

export type GlossaryTopic = 'local' | 'cloud' | 'key' | 'vault';

export interface GlossaryEntry {
  title: string;
  text: string;
}

export const glossary: Readonly<Record<GlossaryTopic, GlossaryEntry>> = glossaryStrings.en;

/** The button's accessible name for the topics it explains. */
export function glossaryButtonName(
  topics: readonly GlossaryTopic[],
  language: Language = 'en',
): string {
  const texts = glossaryStrings.tableIn(language);
  return topics.length === 1
    ? fillPlaceholders(texts.moreAbout, { title: texts[topics[0]!].title })
    : texts.moreAboutAll;
}
