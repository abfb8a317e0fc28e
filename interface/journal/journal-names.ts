// The two journals every workspace starts with are stored with English names and descriptions.
// While they are as first written they are shown in the interface language; once the writer
// changes them they are the writer's own words and stay as written.

import { fillPlaceholders, type Language } from '../ui';
import { everydayJournalId } from './built-in-journals';
import type { Journal } from './records';
import { browserStrings } from './browser/strings';

type Named = Pick<Journal, 'id' | 'name' | 'description' | 'autoRule'>;

function isYearJournal(journal: Named): boolean {
  return journal.id.startsWith('year-') && journal.autoRule.kind === 'year';
}

/** The journal's name as shown. */
export function shownJournalName(journal: Named, language: Language): string {
  const english = browserStrings.en.builtIn;
  if (journal.id === everydayJournalId && journal.name === english.everyday) {
    return browserStrings.tableIn(language).builtIn.everyday;
  }
  return journal.name;
}

/** The journal's description as shown, if it has one. */
export function shownJournalDescription(journal: Named, language: Language): string | undefined {
  const { description, autoRule } = journal;
  if (!description) return description;
  const english = browserStrings.en.builtIn;
  const shown = browserStrings.tableIn(language).builtIn;
  if (journal.id === everydayJournalId && description === english.everydayDescription) {
    return shown.everydayDescription;
  }
  if (isYearJournal(journal) && autoRule.kind === 'year') {
    const year = { year: autoRule.year };
    if (description === fillPlaceholders(english.yearDescription, year)) {
      return fillPlaceholders(shown.yearDescription, year);
    }
  }
  return description;
}
