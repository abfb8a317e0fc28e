// The journal manager's form: filled from a journal, turned back into a journal change.

import type { AutoRule, AutoRuleKind, Journal } from '../records';
import { topics } from '../vocabulary';

export interface ManagerForm {
  name: string;
  color: string;
  kind: AutoRuleKind;
  /** What the year field shows: digits only, empty meaning the current year. */
  yearText: string;
  /** Zero-based. */
  month: number;
  topicId: string;
}

/** The form before any journal has filled it: this year, this month, the first topic. */
export function initialManagerForm(now: Date = new Date()): ManagerForm {
  return {
    name: '',
    color: '',
    kind: 'manual',
    yearText: String(now.getFullYear()),
    month: now.getMonth(),
    topicId: topics[0]!.id,
  };
}

/**
 * The form filled from a journal. Fields its rule does not set keep what they held, so moving
 * between rule kinds does not lose a year or topic picked a moment ago.
 */
export function fillManagerForm(previous: ManagerForm, journal: Journal): ManagerForm {
  const rule = journal.autoRule;
  return {
    name: journal.name,
    color: journal.color,
    kind: rule.kind,
    yearText: rule.kind === 'year' || rule.kind === 'month' ? String(rule.year) : previous.yearText,
    month: rule.kind === 'month' ? rule.month : previous.month,
    topicId: rule.kind === 'topic' ? rule.topicId : previous.topicId,
  };
}

/** Keeps only the digits of what was typed or pasted into the year field. */
export function yearFieldText(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, 4);
}

/** The year the field stands for: its number, or the current year when it is empty. */
export function yearFromField(text: string, now: Date = new Date()): number {
  const digits = yearFieldText(text);
  return digits === '' ? now.getFullYear() : Number(digits);
}

export function ruleFromForm(form: ManagerForm, now: Date = new Date()): AutoRule {
  switch (form.kind) {
    case 'manual':
      return { kind: 'manual' };
    case 'year':
      return { kind: 'year', year: yearFromField(form.yearText, now) };
    case 'month':
      return { kind: 'month', year: yearFromField(form.yearText, now), month: form.month };
    case 'topic':
      return { kind: 'topic', topicId: form.topicId };
  }
}

/** What "Save" changes: a blank name keeps the old one. */
export function journalChanges(
  journal: Journal,
  form: ManagerForm,
  now: Date = new Date(),
): Pick<Journal, 'name' | 'color' | 'autoRule'> {
  const name = form.name.trim();
  return {
    name: name === '' ? journal.name : name,
    color: form.color || journal.color,
    autoRule: ruleFromForm(form, now),
  };
}
