// What the welcome screen's steps show, apart from their texts (see strings.en.ts).

export const welcomeStepCount = 9;

export type AiWay = 'off' | 'local' | 'cloud' | 'ask';

export const aiWayOrder: readonly AiWay[] = ['off', 'local', 'cloud', 'ask'];

export const offerCards = ['write', 'reflect', 'notice'] as const;
export const pathCards = ['chat', 'export', 'any'] as const;
