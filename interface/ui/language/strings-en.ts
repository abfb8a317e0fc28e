// The interface texts that exist in every language. Every other text is fixed English.

export const englishStrings = {
  language: {
    label: 'Language',
    english: 'English',
    spanish: 'Español',
    helper: "Quenby's interface will switch instantly. Your entries are never translated.",
  },
  sidebar: {
    today: 'Today',
    journal: 'Journal',
    reflect: 'Reflect',
    newEntry: 'New entry',
    settings: 'Settings',
    lightMode: 'Light mode',
    darkMode: 'Dark mode',
    switchToLight: 'Switch to light mode',
    switchToDark: 'Switch to dark mode',
  },
  settings: {
    eyebrow: 'Settings',
    title: 'Your quiet controls.',
    subtitle:
      'Profile, privacy, AI permissions, and a full log of anything AI has ever done. AI helper changes stay in this page until you press Apply.',
    tabs: {
      profile: 'Profile',
      permissions: 'AI Helpers',
      providers: 'Providers',
      data: 'Data',
      history: 'Request History',
    },
    profile: {
      title: 'Your workspace',
      description: 'A name for this journal on this device. Nothing leaves your computer.',
      nameLabel: 'Workspace name',
      nameHelper: 'Used only to label this workspace on this device.',
      save: 'Save',
      storedLocally: 'Stored on this device',
      entries: 'Entries',
      chats: 'Chats',
      drafts: 'Drafts',
      savedItems: '{count} saved item{plural} on this device.',
      empty: 'Nothing personal has been saved here yet.',
      aiAccess: 'AI access',
      providerCount: '{count} provider profile{providerPlural} saved. Cloud keys stay separate.',
      noProviders: 'No AI provider profile is saved yet.',
      aiApproval: 'AI only uses journal text you approve.',
    },
    providersNote:
      "Providers save immediately — they involve keys stored securely on this device, so the Apply button below doesn't gate them.",
    discardTitle: 'Discard your changes?',
    discardBody: 'You have unsaved settings on this page. Leaving now will discard them.',
    stay: 'Stay',
    discardLeave: 'Discard & leave',
    applyLeave: 'Apply & leave',
  },
  editor: {
    insert: {
      label: 'Insert',
      heading2: 'Heading',
      heading3: 'Subheading',
      quote: 'Quote',
      bulleted: 'Bulleted list',
      numbered: 'Numbered list',
      divider: 'Divider',
      image: 'Image',
    },
    text: {
      title: 'Text',
      typeface: 'Typeface',
      serif: 'Serif',
      sans: 'Sans',
      size: 'Size',
      small: 'Small',
      comfortable: 'Comfortable',
      large: 'Large',
      alignment: 'Alignment',
      left: 'Left',
      center: 'Center',
      justify: 'Justify',
    },
  },
  storage: {
    fallback: {
      title: 'Your journal vault could not be opened.',
      body: 'Quenby is showing what this device has kept. Nothing in your vault has changed, and what you write now stays on this device until the vault opens again.',
      reason: 'The vault said:',
      unkept:
        'This device could not keep your latest change either. Keep Quenby open and try again.',
      retry: 'Try again',
      retrying: 'Trying…',
      stillClosed: 'The vault still could not be opened.',
    },
    kept: {
      title: 'You wrote while your vault was closed.',
      bodyOne:
        'One change from that time is kept on this device. Add it to your journal: no newer copy in your vault is replaced.',
      bodyMany:
        '{count} changes from that time are kept on this device. Add them to your journal: no newer copy in your vault is replaced.',
      add: 'Add to my journal',
      adding: 'Adding…',
      notAdded: 'The vault did not take all of it yet. It stays on this device; try again.',
      discard: 'Discard',
      discardTitle: 'Discard what you wrote while the vault was closed?',
      discardBody:
        'It exists only on this device and is not in your vault. Once discarded, it cannot be brought back.',
      keep: 'Keep it',
      discardConfirm: 'Discard',
    },
  },
};

/** A string table: nested objects whose leaves are texts. */
export interface StringTable {
  [key: string]: string | StringTable;
}

/** Mirrors the English table's shape with string leaves, so every language has every key. */
export type StringsShape<T> = { [K in keyof T]: T[K] extends string ? string : StringsShape<T[K]> };
