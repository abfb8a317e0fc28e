// Automatic filing: which journal claims an entry that the writer did not file by hand.

import { monthYearLabel } from './dates';
import { defaultJournal } from './normalise';
import type { AutoRule, Journal } from './records';

/**
 * The journal that claims an entry with this date and these topics. Topic rules beat month
 * rules, which beat year rules, which beat the default journal; among rules of one kind the
 * earlier journal in the list wins.
 */
export function resolveAuto(
  journals: readonly Journal[],
  date: Date | string,
  topicIds: readonly string[],
): Journal | undefined {
  const when = typeof date === 'string' ? new Date(date) : date;
  const year = when.getFullYear();
  const month = when.getMonth();
  const byTopic = journals.find(
    ({ autoRule: rule }) => rule.kind === 'topic' && topicIds.includes(rule.topicId),
  );
  if (byTopic) return byTopic;
  const byMonth = journals.find(
    ({ autoRule: rule }) => rule.kind === 'month' && rule.year === year && rule.month === month,
  );
  if (byMonth) return byMonth;
  const byYear = journals.find(({ autoRule: rule }) => rule.kind === 'year' && rule.year === year);
  return byYear ?? defaultJournal(journals);
}

/** How a journal's rule reads in the journal manager and the pickers. */
export function journalRuleLabel(rule: AutoRule, locale?: string): string {
  switch (rule.kind) {
    case 'manual':
      return 'Manual only';
    case 'year':
      return `By year · ${rule.year}`;
    case 'month':
      return `By month · ${monthYearLabel(rule.year, rule.month, locale)}`;
    case 'topic':
      return `By topic · ${rule.topicId}`;
  }
}
