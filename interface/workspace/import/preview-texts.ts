// The import sheet's sentences about counts.

import type { SkipCounts, SkipReason } from './candidates';

function counted(count: number, one: string, many: string): string {
  return `${count.toLocaleString('en-US')} ${count === 1 ? one : many}`;
}

export function entriesText(count: number): string {
  return counted(count, 'entry', 'entries');
}

/** "Import 3 entries", the confirm button. */
export function importButtonText(count: number): string {
  return `Import ${entriesText(count)}`;
}

/** "Imported 3 entries.", the outcome. */
export function importedText(count: number): string {
  return `Imported ${entriesText(count)}.`;
}

const skipTexts: Record<SkipReason, (count: number) => string> = {
  unreadableFile: (n) => `${counted(n, 'file', 'files')} could not be read.`,
  emptyEntry: (n) => `${counted(n, 'empty entry', 'empty entries')}: nothing was written in them.`,
  noDate: (n) => `${counted(n, 'entry', 'entries')} without a readable date.`,
  unsupportedAttachment: (n) =>
    `${counted(n, 'video, audio recording or PDF', 'videos, audio recordings or PDFs')}: Quenby keeps text and pictures only.`,
  unsupportedFile: (n) => `${counted(n, 'file', 'files')} of a kind Quenby does not import.`,
  unsafeName: (n) =>
    `${counted(n, 'file', 'files')} in a zip named to unpack outside it, ignored for safety.`,
  missingPicture: (n) =>
    `${counted(n, 'picture', 'pictures')} linked but not found in what you chose.`,
  undecodablePicture: (n) =>
    `${counted(n, 'HEIC photo', 'HEIC photos')} this window cannot show. Save ${n === 1 ? 'it' : 'them'} as JPEG and import again to bring ${n === 1 ? 'it' : 'them'} in.`,
};

const skipOrder: readonly SkipReason[] = [
  'emptyEntry',
  'noDate',
  'unreadableFile',
  'unsupportedFile',
  'unsafeName',
  'unsupportedAttachment',
  'missingPicture',
  'undecodablePicture',
];

/** One sentence per reason something is left out. */
export function skipLines(skips: SkipCounts): string[] {
  return skipOrder.flatMap((reason) => {
    const count = skips[reason] ?? 0;
    return count > 0 ? [skipTexts[reason](count)] : [];
  });
}

/** What an import changed, for its outcome sheet. */
export function outcomeItems(outcome: {
  journalsCreated: number;
  pictures: number;
  picturesLeftOut: number;
  alreadyHere: number;
}): string[] {
  const items: string[] = [];
  if (outcome.journalsCreated > 0) {
    items.push(`${counted(outcome.journalsCreated, 'journal was', 'journals were')} created.`);
  }
  if (outcome.pictures > 0) {
    items.push(`${counted(outcome.pictures, 'picture was', 'pictures were')} taken in.`);
  }
  if (outcome.picturesLeftOut > 0) {
    items.push(
      `${counted(outcome.picturesLeftOut, 'picture', 'pictures')} could not be taken in (too large or unreadable).`,
    );
  }
  if (outcome.alreadyHere > 0) {
    items.push(
      `${counted(outcome.alreadyHere, 'entry was', 'entries were')} already here and left as ${outcome.alreadyHere === 1 ? 'it was' : 'they were'}.`,
    );
  }
  items.push('Entries already in this workspace were left alone.');
  return items;
}

/** A date as the preview shows it: March 5, 2024. */
export function previewDate(iso: string): string {
  return new Date(iso).toLocaleDateString('en-US', {
    month: 'long',
    day: 'numeric',
    year: 'numeric',
  });
}
