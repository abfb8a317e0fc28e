// The welcome screen's texts, step by step.
export const welcomeEn = {
  frame: {
    skip: 'Skip setup',
    back: 'Back',
    hint: 'Press Enter to continue · ← → to navigate',
    next: 'Continue',
    finish: 'Open Quenby',
    progress: 'Step {step} of {count}',
  },
  intro: {
    heading: 'A quiet place to write.',
    line: 'Journaling. Reflection. Noticing your own patterns.',
    small: 'No account. No feed. Nothing to optimize.',
  },
  offer: {
    heading: 'Three things it does.',
    cards: {
      write: { title: 'Write freely.', body: "A blank page that doesn't push back." },
      reflect: {
        title: 'Reflect on your own time.',
        body: 'Nothing tracks you. Nothing scores you.',
      },
      notice: {
        title: "Notice patterns you didn't see.",
        body: 'Only when you invite help — never on its own.',
      },
    },
  },
  name: {
    heading: 'Name your space.',
    text: 'Give this local journal space any name you like. You can rename it anytime in Settings.',
    cardTitle: 'Your local profile',
    cardText: 'A simple label for this journal space on this device.',
    label: 'Workspace name',
    save: 'Save',
  },
  waiting: {
    heading: 'Most apps push AI at you.',
    second: 'Quenby waits.',
    text: 'This is where every helper starts. You decide if and when to turn any of them on.',
    off: 'AI: Off',
    on: 'AI: On',
    preview: 'Preview',
    quoteOff: 'Tamsel is asleep. Nothing is watching. Just you and the page.',
    quoteOn: 'Tamsel is listening — but only when you tap him.',
    footer: 'Your journal is not a dataset. Your mood is not a score.',
  },
  ways: {
    heading: 'Four ways AI can be used.',
    text: 'This is just a quick guide. You are not choosing one here.',
    small: 'Later, each helper can have its own setting.',
    boxTitle: 'Preview the options',
    badge: 'Not a setting',
    off: {
      title: 'Off',
      short: 'Nothing runs. Nothing is sent.',
      detail:
        'The helper is dormant. No text is analyzed, no requests go anywhere. You can still write and reflect on your own.',
      note: 'The quietest path.',
    },
    local: {
      title: 'Local only',
      short: 'Runs on your computer.',
      detail:
        'Uses a model installed on your machine through Ollama. Your writing never leaves the device.',
      note: 'Private, slower, fully yours.',
    },
    cloud: {
      title: 'Cloud with confirmation',
      short: 'Sends only what you approve.',
      detail:
        'Uses a cloud provider with your own key. Quenby shows you exactly what would be sent and waits for you to say yes.',
      note: 'Convenient, always approved first.',
    },
    ask: {
      title: 'Ask every time',
      short: 'You choose per request.',
      detail:
        "Quenby asks Local or Cloud each time a helper is invoked, so you're never on autopilot.",
      note: 'Maximum control.',
    },
  },
  tamsel: {
    alt: 'Tamsel, a small pebble with googly eyes',
    heading: "There's a pebble named Tamsel.",
    text: "He sits in the corner of your journal. He only speaks when you tap him. That's it.",
    line: 'No pop-ups. No suggestions on their own. No reading while you write.',
  },
  paths: {
    heading: "You don't have to connect AI here.",
    text: 'If you prefer using an AI in your browser, Quenby can prepare selected journal context as Markdown. You review the file before carrying it anywhere else.',
    cards: {
      chat: {
        title: 'Chat here when you want.',
        body: 'Tamsel can save the conversation inside Quenby.',
      },
      export: {
        title: 'Export journal context.',
        body: 'Choose entries and make a Markdown file for another AI.',
      },
      any: {
        title: 'Use any AI you trust.',
        body: 'Gemini, Claude, ChatGPT, or none at all. You choose the path.',
      },
    },
    line: 'Your journal stays yours. Export only what you decide to carry elsewhere.',
  },
  helpers: {
    heading: 'Everything here is off.',
    text: 'Turn on only what you want. You can change any of this later in Settings.',
    footer:
      "Providers (keys, local models) can be set up in Settings whenever you're ready — nothing needs a key to start writing.",
  },
  summary: {
    heading: "You're set.",
    text: 'Change any of this anytime in Settings → AI Helpers.',
    on: 'On',
    off: 'Off',
    local: 'Local',
    cloud: 'Cloud',
    line: 'Your journal is not a dataset. You decide what matters.',
  },
};
