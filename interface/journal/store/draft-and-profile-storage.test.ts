// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge, writeStoredText } from '../../foundation';
import { FakeHost, removeShell, settle } from '../../foundation/testing/fake-host';
import { normaliseDrafts } from '../normalise';
import {
  clearDrafts,
  latestDraft,
  readDrafts,
  removeDraft,
  removeDraftOnceSaved,
  saveDraft,
} from './draft-storage';
import { readProfile, saveProfileName } from './profile-storage';

const draftsKey = 'norv.entryDrafts.v1';
const profileKey = 'norv.profile.v1';

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2026-03-09T08:00:00.000Z'));
});

afterEach(() => {
  vi.useRealTimers();
  removeShell();
});

describe('drafts in storage', () => {
  it('saves, restores the newest, removes and clears', () => {
    expect(latestDraft()).toBeUndefined();
    const first = saveDraft({ title: 'One', body: '<p>x</p>' });
    vi.setSystemTime(new Date('2026-03-09T08:05:00.000Z'));
    const second = saveDraft({ title: 'Two' });
    vi.setSystemTime(new Date('2026-03-09T08:10:00.000Z'));
    saveDraft({ title: 'One again' }, first.id);
    expect(readDrafts().map((draft) => draft.title)).toEqual(['One again', 'Two']);
    expect(latestDraft()).toMatchObject({
      id: first.id,
      body: '<p>x</p>',
      createdAt: '2026-03-09T08:00:00.000Z',
    });
    expect(JSON.parse(localStorage.getItem(draftsKey)!)).toEqual(readDrafts());
    removeDraft(first.id);
    expect(readDrafts().map((draft) => draft.id)).toEqual([second.id]);
    clearDrafts();
    expect(localStorage.getItem(draftsKey)).toBe('[]');
  });

  it('reads a stored list out of order as newest first', () => {
    localStorage.setItem(
      draftsKey,
      JSON.stringify([
        { id: 'draft-a', updatedAt: '2026-03-01T00:00:00Z' },
        { id: 'draft-b', updatedAt: '2026-03-02T00:00:00Z' },
      ]),
    );
    expect(latestDraft()?.id).toBe('draft-b');
  });
});

describe('drafts saved on every key press', () => {
  it('reads a list written elsewhere afresh, never the one it wrote last', () => {
    const mine = saveDraft({ title: 'Mine', body: '<p>a</p>' });
    saveDraft({ body: '<p>ab</p>' }, mine.id);
    // A restore or another window replaces the list under the same key.
    localStorage.setItem(
      draftsKey,
      JSON.stringify([{ id: 'draft-other', title: 'Restored', updatedAt: '2026-03-01T00:00:00Z' }]),
    );
    expect(readDrafts().map((draft) => draft.id)).toEqual(['draft-other']);
    saveDraft({ body: '<p>abc</p>' }, mine.id);
    expect(readDrafts().map((draft) => [draft.id, draft.title, draft.body])).toEqual([
      [mine.id, '', '<p>abc</p>'],
      ['draft-other', 'Restored', ''],
    ]);
    localStorage.setItem(draftsKey, '{not json');
    expect(readDrafts()).toEqual([]);
  });

  it('gives after a save exactly what a fresh read of the stored text gives', () => {
    // A draft stamped in the future (a clock set back since) stays first on a fresh read.
    localStorage.setItem(
      draftsKey,
      JSON.stringify([{ id: 'draft-later', title: 'Later', updatedAt: '2027-01-01T00:00:00Z' }]),
    );
    const saved = saveDraft({ title: 'Now' });
    const fresh = normaliseDrafts(JSON.parse(localStorage.getItem(draftsKey)!));
    expect(readDrafts()).toEqual(fresh);
    expect(latestDraft()?.id).toBe('draft-later');
    // What callers do with the list they were given does not reach the next read.
    readDrafts().pop();
    expect(readDrafts().map((draft) => draft.id)).toEqual(['draft-later', saved.id]);
  });
});

describe('the draft of a saved entry', () => {
  const entriesKey = 'norv.entries.v1';
  const draftIds = (text: string | undefined) =>
    (JSON.parse(text ?? '[]') as Array<{ id: string }>).map((draft) => draft.id);

  it.each([
    { name: 'goes once the vault has stored the entry list', failure: undefined, kept: false },
    {
      name: 'stays when the vault could not store it',
      failure: 'Quenby could not save that local vault value.',
      kept: true,
    },
  ])('$name', async ({ failure, kept }) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const host = new FakeHost().install();
    await buildBridge();
    const draft = saveDraft({ title: 'Almost an entry' });
    await settle();
    host.hold = true;
    writeStoredText(entriesKey, '[{"id":"e-1","title":"Almost an entry"}]');
    const removed = removeDraftOnceSaved(draft.id);
    await settle();
    // Until then the draft is stored, but the new-entry screen does not take it up again.
    expect(draftIds(host.vault.get(draftsKey))).toEqual([draft.id]);
    expect(readDrafts().map((item) => item.id)).toEqual([draft.id]);
    expect(latestDraft()).toBeUndefined();

    host.hold = false;
    await host.release(failure);
    expect(await removed).toBe(!kept);
    await settle();
    expect(draftIds(host.vault.get(draftsKey))).toEqual(kept ? [draft.id] : []);
    expect(latestDraft()?.id).toBe(kept ? draft.id : undefined);
  });
});

describe('profile in storage', () => {
  it('reads the default, then stores a trimmed name with the time', () => {
    expect(readProfile()).toEqual({ name: 'Personal', updatedAt: '1970-01-01T00:00:00.000Z' });
    localStorage.setItem(profileKey, '{not json');
    expect(readProfile().name).toBe('Personal');
    expect(saveProfileName('  Studio  ')).toEqual({
      name: 'Studio',
      updatedAt: '2026-03-09T08:00:00.000Z',
    });
    expect(readProfile()).toEqual({ name: 'Studio', updatedAt: '2026-03-09T08:00:00.000Z' });
    expect(saveProfileName('   ').name).toBe('Personal');
  });
});
