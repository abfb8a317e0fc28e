// The fixed texts of the companion chat.

export const chatTexts = {
  title: 'Talk to Tamsel',
  subtitle: 'A separate space. Nothing you write here becomes a journal entry.',
  newChat: 'New chat',
  settings: 'Settings',
  conversations: 'Conversations',
  conversationsNote: 'Open one without choosing AI.',
  newButton: 'New',
  search: 'Search chats',
  noChats: 'No past chats yet.',
  noMatch: 'No chats match that search.',
  chatTitleField: 'Chat title',
  saveTitle: 'Save chat title',
  cancelRename: 'Cancel rename',
  renameChat: 'Rename chat',
  deleteChat: 'Delete chat',
  deleteQuestion: 'Delete this AI chat?',
  deleteDetail: 'The conversation is removed from this device. Your journal is not touched.',
  deleteAction: 'Delete',
  cancel: 'Cancel',
  noProviderSaved: 'No provider saved',
  continueNote: 'Choose a provider only if you want to continue this conversation.',
  chooseProfile: 'Choose a provider profile first. Nothing was sent.',
  chattingWith: 'Chatting with Tamsel · ',
  seesOnly: "Tamsel only sees this chat's selected context, not your whole life.",
  privateExcluded: ' · private entries excluded',
  emptyTitle: "What's on your mind?",
  emptyText: 'Say as much or as little as you want.',
  // Read by screen readers before each message; the eye sees the side it sits on.
  speakerYou: 'You:',
  speakerTamsel: 'Tamsel:',
  replying: 'Tamsel is replying',
  composer: 'Message Tamsel',
  composerPlaceholder: "Type slowly. There's no rush.",
  send: 'Send',
  startTitle: 'How would you like to chat this time?',
  startText: 'Choose what Tamsel can see, then choose a provider to start.',
  contextBox: 'Chat context',
  contextNote: 'This locks when the chat starts. Private entries stay excluded.',
  scopeSelect: 'Choose journal context',
  startDate: 'Start date',
  endDate: 'End date',
  smartNote:
    'Smart match uses your first message to choose entries that seem related, instead of locking to a date range.',
  noneSelected: 'No journal entries are selected for this scope.',
  local: 'Local',
  cloud: 'Cloud',
  noLocal: 'No local profiles yet.',
  noCloud: 'No cloud profiles with saved keys yet.',
  keyMissing: ' · key missing',
  providerDefault: 'provider default',
  nothingReady: 'Nothing set up yet.',
  setUpLink: 'Set up a provider in Settings',
  addOtherLink: 'Add the other in Settings',
  browserTitle: 'Prefer Gemini, Claude, or ChatGPT in your browser?',
  browserText:
    'Prepare a Markdown file from journal entries you choose. You can paste or upload it into another AI yourself.',
  browserNone: 'Write an entry first, then export only what you choose.',
  browserButton: 'Use browser AI instead',
  browserStatus: 'Nothing is sent by Quenby.',
  browserNothing: 'No eligible entries matched that export.',
  styleTitle: 'How should Tamsel show up?',
  styleText: 'Optional. You can use a preset, edit the prompt, or start with the default.',
  styleVisible: 'Visible and editable before the chat starts.',
  reset: 'Reset',
  stylePrompt: 'Tamsel style prompt',
  back: 'Back',
  startChat: 'Start chat',
} as const;

export const scopeOptions = [
  { value: 'last30Days', label: 'Past month' },
  { value: 'last7Days', label: 'Past week' },
  { value: 'relevant', label: 'Smart match' },
  { value: 'dateRange', label: 'Dates' },
  { value: 'noJournalContext', label: 'None' },
] as const;

export function plural(count: number, one: string, many: string): string {
  return `${count} ${count === 1 ? one : many}`;
}

export function markdownStatus(included: number): string {
  return included === 0
    ? chatTexts.browserNothing
    : `Markdown ready: ${included} entr${included === 1 ? 'y' : 'ies'} included.`;
}

/** "3 messages · ~1,204 tokens" for a list row. */
export function sessionFigures(messages: number, tokens: number, locale?: string): string {
  return `${messages} messages · ~${tokens.toLocaleString(locale)} tokens`;
}
