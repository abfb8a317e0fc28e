// What the setup screens need beside their texts (which live in strings.ts).

import type { Language } from '../../../ui';
import { providerStrings } from './strings';

/** The setup texts in English: the form of every sentence stored or handed on. */
export const setupTexts = providerStrings.en;

/** The setup texts in `language`. */
export const setupTextsIn = (language: Language) => providerStrings.tableIn(language);

/** Where "Install" sends the user. */
export const ollamaDownloadUrl = 'https://ollama.com/download';

/** The setup help's steps, in order. */
export const helpSteps = ['first', 'second', 'third'] as const;
