// The import sheet's sentences about counts, in the interface language.

import { formatDate } from '../../ui/language/format';
import type { Language } from '../../ui/language/translate';
import type { SkipCounts, SkipReason } from './candidates';
import { importStrings } from './strings';

const text = importStrings.textIn;

export function entriesText(count: number, language: Language): string {
  return text(language).plural('entries', count);
}

/** "Import 3 entries", the confirm button. */
export function importButtonText(count: number, language: Language): string {
  return text(language).plural('importButton', count);
}

/** "Imported 3 entries.", the outcome. */
export function importedText(count: number, language: Language): string {
  return text(language).plural('imported', count);
}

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
export function skipLines(skips: SkipCounts, language: Language): string[] {
  return skipOrder.flatMap((reason) => {
    const count = skips[reason] ?? 0;
    return count > 0 ? [text(language).plural(`skips.${reason}`, count)] : [];
  });
}

/** What an import changed, for its outcome sheet. */
export function outcomeItems(
  outcome: {
    journalsCreated: number;
    pictures: number;
    picturesLeftOut: number;
    alreadyHere: number;
  },
  language: Language,
): string[] {
  const { plural, t } = text(language);
  const items: string[] = [];
  if (outcome.journalsCreated > 0) {
    items.push(plural('outcome.journalsCreated', outcome.journalsCreated));
  }
  if (outcome.pictures > 0) items.push(plural('outcome.pictures', outcome.pictures));
  if (outcome.picturesLeftOut > 0) {
    items.push(plural('outcome.picturesLeftOut', outcome.picturesLeftOut));
  }
  if (outcome.alreadyHere > 0) items.push(plural('outcome.alreadyHere', outcome.alreadyHere));
  items.push(t('outcome.leftAlone'));
  return items;
}

/** A date as the preview shows it: March 5, 2024, or 5 de marzo de 2024. */
export function previewDate(iso: string, language: Language): string {
  return formatDate(language, new Date(iso), { month: 'long', day: 'numeric', year: 'numeric' });
}
