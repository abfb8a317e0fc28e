// The AI terms Quenby explains where they first come up: setup, the welcome and the chat.

export type GlossaryTopic = 'local' | 'cloud' | 'key' | 'vault';

export interface GlossaryEntry {
  title: string;
  text: string;
}

export const glossary: Readonly<Record<GlossaryTopic, GlossaryEntry>> = {
  local: {
    title: 'Local AI',
    text: "The AI runs on your own computer. Nothing you write leaves the device. It's private, but usually slower than a cloud model.",
  },
  cloud: {
    title: 'Cloud AI',
    text: "The AI runs on a company's servers (like OpenAI or Anthropic). Only the text you approve is sent there. Faster and often smarter, but the text briefly leaves your device.",
  },
  key: {
    title: 'API key',
    text: 'A long password from your AI provider that lets Quenby use your account. It stays on this device — Quenby never uploads it anywhere else.',
  },
  vault: {
    title: 'Your Vault',
    text: 'The private space where your entries live. AI never reads from it while you write. Only text you explicitly approve is ever used.',
  },
};

/** The button's accessible name for the topics it explains. */
export function glossaryButtonName(topics: readonly GlossaryTopic[]): string {
  return topics.length === 1
    ? `More about ${glossary[topics[0]!].title}`
    : 'More about these terms';
}
