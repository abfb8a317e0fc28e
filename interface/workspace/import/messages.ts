// The sentences an import stops with. Each one means that nothing was written.

export const importMessages = {
  nothingChosen: 'Choose a Day One export, or Markdown or text files, to import.',
  nothingToImport: 'Quenby found no entries to import in what you chose.',
  zipTooLarge: (name: string) =>
    `${name} unpacks to more than 2 GB. Quenby imports zip files up to 2 GB unpacked.`,
  zipTooManyFiles: (name: string) =>
    `${name} holds more than 100,000 files. Quenby imports zip files of up to 100,000 files.`,
  unreadableZip: (name: string) => `${name} is not a zip file Quenby can read.`,
  unknownKind: (name: string) =>
    `Quenby cannot import ${name}: choose a Day One export (.zip or .json), or Markdown or text files.`,
  notDayOne: (name: string) => `${name} is not a Day One export: it has no list of entries.`,
  malformedJson: (name: string, reason: string) => `${name} is not valid JSON: ${reason}`,
  unreadableFile: (name: string) => `Quenby could not read ${name}.`,
  notSaved:
    'Quenby could not finish saving the imported entries on this device, so nothing was imported. Try the import again.',
} as const;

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
