// The journal model: records, vocabularies, normalisers, text rules, queries and the store.
export * from './body-text';
export * from './built-in-journals';
export * from './dates';
export * from './drafts';
export * from './entries';
export * from './filing';
export * from './ids';
export * from './journals';
export * from './month-groups';
export * from './normalise';
export * from './profile';
export * from './query';
export type * from './records';
export * from './samples';
export * from './search';
export { entryTime } from './entry-memo';
export * from './vocabulary';
export * from './store';
