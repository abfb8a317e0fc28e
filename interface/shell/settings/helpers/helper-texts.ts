// The AI Helpers tab's opening sentence, picked apart from the components so the logic that
// picks it can be tested without rendering.

import type { HelperSettings } from '../../../ai';
import type { Language } from '../../../ui';
import { helperStrings } from './strings';

export const helperTexts = helperStrings.en;

/** The AI Helpers tab's opening sentence, from the draft's helper settings. */
export function helpersSummary(
  helpers: Readonly<Record<string, HelperSettings>>,
  language: Language = 'en',
): string {
  const { summary } = helperStrings.tableIn(language);
  const nudges = helpers.nudges;
  const allOff = Object.values(helpers).every((helper) => !helper.enabled);
  let first: string;
  if (allOff || !nudges) first = summary.off;
  else if (nudges.trigger === 'manual') first = summary.manual;
  else if (nudges.provider === 'cloud') first = summary.autoCloud;
  else first = summary.autoLocal;
  return `${first} ${summary.chat}`;
}
