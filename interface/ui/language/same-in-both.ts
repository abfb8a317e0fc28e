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
  'dataTools.inventory.local',
]);
