// The styles Tamsel can take in a chat, in the order the style chooser shows them.

export type ChatStyleId = 'gentle' | 'curious' | 'practical' | 'direct';

export interface ChatStyle {
  id: ChatStyleId;
  label: string;
  short: string;
  hover: string;
  instruction: string;
}

export const chatStyles: readonly ChatStyle[] = [
  {
    id: 'gentle',
    label: 'Gentle',
    short: 'Listen first',
    hover: 'Perfect for venting',
    instruction:
      'Mostly listen first. Be warm, validating, and slow to solve. If the user seems to be venting, reflect what you hear before offering any advice.',
  },
  {
    id: 'curious',
    label: 'Curious',
    short: 'Ask questions',
    hover: 'Good for reflection',
    instruction:
      'Ask thoughtful, open questions. Help the user notice patterns without claiming certainty. Keep questions light and human.',
  },
  {
    id: 'practical',
    label: 'Practical',
    short: 'Find steps',
    hover: 'Useful for next steps',
    instruction:
      'Help the user turn reflection into small next steps. Be grounded, simple, and avoid over-planning.',
  },
  {
    id: 'direct',
    label: 'Direct',
    short: 'Be candid',
    hover: 'When you want honesty',
    instruction:
      "Be kind but candid. If the user's journal context suggests they may be avoiding something or repeating a difficult pattern, name it carefully and ask whether it fits.",
  },
];

export const defaultChatStyle = chatStyles[0]!;
