// Sample entries for a first start, so the calendar has something to show.

import { builtInYearJournalId, everydayJournalId } from './built-in-journals';
import type { Entry } from './records';

const sampleDays = [2, 5, 6, 9, 13, 14, 18];

/** The sample entries for the month of `now`: only days up to today. */
export function sampleEntries(
  now: Date = new Date(),
  yearJournalId: string = builtInYearJournalId,
): Entry[] {
  const today = now.getDate();
  return sampleDays
    .filter((day) => day <= today)
    .map((day, index) => {
      const at = new Date(now.getTime());
      at.setDate(day);
      at.setHours(9, 0, 0, 0);
      const time = at.toISOString();
      return {
        id: `seed-${day}-${index}`,
        date: time,
        title: index % 2 === 0 ? 'A quiet morning' : 'Small notes',
        body: 'A short seed entry so the calendar has something to render.',
        moodIds: [],
        topicIds: [],
        journalId: index % 3 === 0 ? everydayJournalId : yearJournalId,
        createdAt: time,
        updatedAt: time,
        private: false,
        locked: false,
        excludedFromAi: false,
      };
    });
}
