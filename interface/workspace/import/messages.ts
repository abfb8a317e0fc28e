// The sentences an import stops with, in English. Each one means that nothing was written.

import { importStrings } from './strings';

const { t } = importStrings.textIn('en');

export const importMessages = {
  nothingChosen: t('messages.nothingChosen'),
  nothingToImport: t('messages.nothingToImport'),
  zipTooLarge: (name: string) => t('messages.zipTooLarge', { name }),
  zipTooManyFiles: (name: string) => t('messages.zipTooManyFiles', { name }),
  unreadableZip: (name: string) => t('messages.unreadableZip', { name }),
  unknownKind: (name: string) => t('messages.unknownKind', { name }),
  notDayOne: (name: string) => t('messages.notDayOne', { name }),
  malformedJson: (name: string, reason: string) => t('messages.malformedJson', { name, reason }),
  unreadableFile: (name: string) => t('messages.unreadableFile', { name }),
  notSaved: t('messages.notSaved'),
};

/** An import that stops with one of the sentences above. */
export class ImportRefusal extends Error {
  override name = 'ImportRefusal';
}

export function refuse(message: string): never {
  throw new ImportRefusal(message);
}

/** The cancel of an import before its write. */
export class ImportCancelled extends Error {
  override name = 'ImportCancelled';
  constructor() {
    super('The import was cancelled.');
  }
}
