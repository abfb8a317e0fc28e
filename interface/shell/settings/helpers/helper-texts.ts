// The texts of the AI helper card and the AI Helpers tab, kept apart from the components that
// show them so the logic that picks them can be tested without rendering.

import type { HelperSettings, NudgeScope, NudgeTrigger, ProviderKind } from '../../../ai';

export const helperTexts = {
  local: 'Local',
  cloud: 'Cloud',
  providerKind: 'Provider kind',
  cloudNotReady: 'Set up a cloud provider in Settings',
  whichProvider: 'Which provider',
  addProvider: (kind: ProviderKind) => `Add a ${kind} provider →`,
  nudgesIntro:
    'Nudges are small writing prompts from Tamsel. They appear only on the new-entry screen. In manual mode, nothing runs until you tap him.',
  nudgesIntroCloud: ' Cloud still asks before sending.',
  whenNudgesRun: 'When nudges run',
  triggers: { manual: 'Only when I ask', auto: 'Automatically' } satisfies Record<
    NudgeTrigger,
    string
  >,
  manualLine: 'Tamsel stays quiet. Tap him in a new entry when you want a starting point.',
  autoLine: 'Tamsel may offer one nudge after you pause while writing.',
  autoCloud: 'Cloud still asks before sending each time.',
  nudgeDepth: 'Nudge depth',
  scopes: { themes: 'Themes only', excerpts: 'Specific moments' } satisfies Record<
    NudgeScope,
    string
  >,
  themesCloud:
    'Cloud themes-only nudges send no journal text. Tamsel asks for a broad, gentle starting point, so it will be less personal.',
  themesLocal:
    'Tamsel sees only broad themes from recent entries locally. Nudges will be gentle and general, not a summary or analysis —',
  themesLocalExample: 'you often mention rest, what about today?',
  excerpts:
    'Tamsel can reference something you actually wrote — a person, a moment, a phrase. More personal, but it uses the current draft excerpt.',
  excerptsCloud: 'Cloud will still ask before sending.',
  whatIsSent: 'What Quenby sends when this runs',
} as const;

const summaryOff = 'Nudges are off. Tamsel stays quiet — nothing is sent anywhere.';
const summaryManual =
  "Nudges are on, but nothing is sent until you tap Tamsel. Change the trigger below if you'd rather he chime in on his own.";
const summaryAutoCloud = 'Nudges are on and automatic. Cloud still asks before sending each one.';
const summaryAutoLocal = 'Nudges are on and automatic, running locally on your device.';
const summaryChat = 'Tamsel Chat is separate — it asks Local or Cloud each time you open one.';

/** The AI Helpers tab's opening sentence, from the draft's helper settings. */
export function helpersSummary(helpers: Readonly<Record<string, HelperSettings>>): string {
  const nudges = helpers.nudges;
  const allOff = Object.values(helpers).every((helper) => !helper.enabled);
  let first: string;
  if (allOff || !nudges) first = summaryOff;
  else if (nudges.trigger === 'manual') first = summaryManual;
  else if (nudges.provider === 'cloud') first = summaryAutoCloud;
  else first = summaryAutoLocal;
  return `${first} ${summaryChat}`;
}
