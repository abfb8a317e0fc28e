// The sentences the data tools fail with, in English; the data screen shows them in the interface
// language.

import { dataToolStrings } from './strings';

export const dataToolMessages = dataToolStrings.en.messages;

export type DataToolMessage = (typeof dataToolMessages)[keyof typeof dataToolMessages];

/** Stops the operation with one of the sentences above. */
export function fail(message: DataToolMessage): never {
  throw new Error(message);
}
