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
};

/** A string table: nested objects whose leaves are texts. */
export interface StringTable {
  [key: string]: string | StringTable;
}

/** Mirrors the English table's shape with string leaves, so every language has every key. */
export type StringsShape<T> = { [K in keyof T]: T[K] extends string ? string : StringsShape<T[K]> };
