// The shell's own screens: home, the notices and the page titles.
export const shellEn = {
  home: {
    night: 'Good night.',
    morning: 'Good morning.',
    afternoon: 'Good afternoon.',
    evening: 'Good evening.',
    newEntry: 'New Entry',
    newEntrySub: 'Start your reflection for today',
  },
  notFound: {
    title: 'Page not found',
    text: 'The page you’re looking for doesn’t exist or has been moved.',
    home: 'Go home',
  },
  error: {
    title: 'This page didn’t load',
    text: 'Something went wrong on our end. You can try refreshing or head back home.',
    retry: 'Try again',
    home: 'Go home',
  },
  pages: {
    rootTitle: 'Quenby — a quiet place to journal',
    rootDescription:
      'Quenby is a calm, private journaling app. You write first. AI helps only when invited.',
    rootShare:
      'A calm, private journal. Your words are yours. AI is optional, and always a helper — never an authority.',
    welcomeTitle: 'Welcome — Quenby',
    welcomeDescription: 'A quiet place to write. Set up Quenby the way you want it.',
    journalTitle: 'Journal — Quenby',
    journalDescription: 'Your entries, quietly kept.',
    newEntryTitle: 'New Entry — Quenby',
    newEntryDescription: 'A quiet, private space to write.',
    entryTitle: 'Entry — Quenby',
    entryDescription: 'Read and edit a journal entry.',
    chatTitle: 'Talk to Tamsel — Quenby',
    chatDescription: 'A quiet chat, only when you want one.',
    settingsTitle: 'Settings — Quenby',
    settingsDescription: 'Your privacy, AI permissions, and request history.',
  },
  sidebar: {
    label: 'Main',
  },
};
