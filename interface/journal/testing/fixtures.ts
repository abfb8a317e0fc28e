import type { Entry, Journal } from '../records';

/** A local time as stored: the ISO text of that moment in this process's time zone. */
export function local(year: number, month: number, day: number, hours = 12, minutes = 0): string {
  return new Date(year, month, day, hours, minutes).toISOString();
}

let counter = 0;

export function entry(fields: Partial<Entry> = {}): Entry {
  counter += 1;
  const date = fields.date ?? local(2026, 2, 9);
  return {
    id: `e-test-${counter}`,
    date,
    title: '',
    body: '',
    moodIds: [],
    topicIds: [],
    journalId: 'everyday',
    createdAt: date,
    updatedAt: date,
    private: false,
    locked: false,
    excludedFromAi: false,
    ...fields,
  };
}

export function journal(id: string, autoRule: Journal['autoRule'], isDefault = false): Journal {
  return {
    id,
    name: id,
    color: 'oklch(0.78 0.06 55)',
    ...(isDefault ? { isDefault: true } : {}),
    autoRule,
    createdAt: '2026-01-01T00:00:00.000Z',
  };
}
