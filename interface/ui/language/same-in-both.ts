// Keys whose text is rightly the same in English and Spanish: names and borrowed words.
export const sameInBothLanguages: ReadonlySet<string> = new Set([
  'language.english',
  'language.spanish',
  'editor.text.serif',
  'editor.text.sans',
  'settings.profile.chats',
  'welcome.summary.local',
  'helpers.local',
  'vocabulary.colors.coral',
  'settings.providers.ollamaBoxTitle',
  'ai.chat.tokens',
  'ai.chat.speakerTamsel',
  'ai.chat.local',
  'ai.consent.tokens',
  'ai.nudges.kinds.local',
  'journalBrowser.manager.color',
  'dataTools.inventory.local',
]);
