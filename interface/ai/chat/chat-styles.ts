// The styles Tamsel can take in a chat, in the order the style chooser shows them.

export type ChatStyleId = 'gentle' | 'curious' | 'practical' | 'direct';

// What the chooser shows of a style is in the chat's tables; `label` is the name a stored chat
// keeps, and the instruction goes to the model as written.
export interface ChatStyle {
  id: ChatStyleId;
  label: string;
  instruction: string;
}

export const chatStyles: readonly ChatStyle[] = [
  {
    id: 'gentle',
    label: 'Gentle',
    instruction:
      'Mostly listen first. Be warm, validating, and slow to solve. If the user seems to be venting, reflect what you hear before offering any advice.',
  },
  {
    id: 'curious',
    label: 'Curious',
    instruction:
      'Ask thoughtful, open questions. Help the user notice patterns without claiming certainty. Keep questions light and human.',
  },
  {
    id: 'practical',
    label: 'Practical',
    instruction:
      'Help the user turn reflection into small next steps. Be grounded, simple, and avoid over-planning.',
  },
  {
    id: 'direct',
    label: 'Direct',
    instruction:
      "Be kind but candid. If the user's journal context suggests they may be avoiding something or repeating a difficult pattern, name it carefully and ask whether it fits.",
  },
];

export const defaultChatStyle = chatStyles[0]!;
