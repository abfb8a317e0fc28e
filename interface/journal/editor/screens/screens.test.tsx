import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { builtInYearJournalId } from '../../built-in-journals';
import { entry, journal } from '../../testing/fixtures';
import type { Entry, EntryDraft } from '../../records';
import { pressBox, pressKey, typeText } from '../../../ui/quiet-text-testing';
import { renderAt } from '../testing/render-screen';
import { savedLabelMs } from './EntryScreen';

const draftsKey = 'norv.entryDrafts.v1';
const entriesKey = 'norv.entries.v1';
const journalsKey = 'norv.journals.v1';

const stored = <T,>(key: string) => JSON.parse(localStorage.getItem(key) ?? 'null') as T;
const store = (key: string, value: unknown) => localStorage.setItem(key, JSON.stringify(value));

const field = (name: string) => screen.getByRole('textbox', { name }) as HTMLInputElement;
const type = (name: string, text: string) => {
  pressBox(field(name));
  typeText(field(name), text);
};
const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;

beforeEach(() => {
  localStorage.clear();
  store(entriesKey, []);
});

afterEach(() => vi.useRealTimers());

// Role queries over a whole screen are slow on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

describe('the new-entry screen', () => {
  it('keeps a draft from the first letter and drops it when the content is emptied', async () => {
    await renderAt('/new');
    expect(stored(draftsKey)).toBeNull();
    type('Entry title', 'A');
    const drafts = stored<EntryDraft[]>(draftsKey);
    expect(drafts).toHaveLength(1);
    expect(drafts[0]).toMatchObject({ title: 'A', body: '' });
    expect(drafts[0]).not.toHaveProperty('journalId');
    pressKey(field('Entry title'), 'Backspace');
    expect(stored(draftsKey)).toEqual([]);
  });

  it('makes no draft when only the date changes', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 20, 10));
    await renderAt('/new');
    fireEvent.click(button(/Friday, March 20, 2026/));
    fireEvent.click(await screen.findByRole('button', { name: /March 9th, 2026/ }));
    expect(button(/Monday, March 9, 2026/).textContent).toContain('backdated');
    expect(stored(draftsKey)).toBeNull();
  });

  it('restores the newest draft with its custom mood as a chip that can be removed', async () => {
    store(draftsKey, [
      {
        id: 'draft-1',
        date: new Date(2026, 2, 9, 8).toISOString(),
        title: 'Morning',
        body: '<p>Walked to the sea.</p>',
        moodIds: ['long-walks'],
        topicIds: ['rest'],
        createdAt: '2026-03-09T08:00:00.000Z',
        updatedAt: '2026-03-09T08:00:00.000Z',
      },
    ]);
    const view = await renderAt('/new');
    expect(field('Entry title').value).toBe('Morning');
    expect(view.container.querySelector('.quenby-editor__text')!.textContent).toContain(
      'Walked to the sea.',
    );
    fireEvent.click(button('Remove Long Walks'));
    expect(screen.queryByText('Long Walks')).toBeNull();
    expect(stored<EntryDraft[]>(draftsKey)).toMatchObject([
      { id: 'draft-1', moodIds: [], topicIds: ['rest'] },
    ]);
  });

  it('saves the entry into the journal automatic filing picks, removes the draft and leaves', async () => {
    store(journalsKey, [
      journal('everyday', { kind: 'manual' }, true),
      journal('rest', { kind: 'topic', topicId: 'rest' }),
    ]);
    const view = await renderAt('/new');
    type('Entry title', 'Quiet');
    fireEvent.click(button('Add Topic'));
    fireEvent.click(await screen.findByRole('button', { name: 'Rest' }));
    expect(button('Journal: rest').textContent).toContain('auto');
    fireEvent.click(button('Save Entry'));
    await waitFor(() => expect(view.router.state.location.pathname).toBe('/journal'));
    expect(stored<Entry[]>(entriesKey)).toMatchObject([
      { title: 'Quiet', topicIds: ['rest'], journalId: 'rest', private: false, locked: false },
    ]);
    expect(stored(draftsKey)).toEqual([]);
  });

  it('creates a journal from the picker, chooses it and keeps it in the draft', async () => {
    await renderAt('/new');
    fireEvent.click(button(/^Journal: /));
    fireEvent.click(await screen.findByRole('button', { name: 'New journal' }));
    expect(button('Create').disabled).toBe(true);
    // The name field has the keys at once.
    expect(document.activeElement).toBe(field('New journal name'));
    typeText(field('New journal name'), '  Letters ');
    fireEvent.click(screen.getByRole('button', { name: 'Sky' }));
    pressKey(field('New journal name'), 'Enter');
    const journals =
      stored<Array<{ id: string; name: string; color: string; autoRule: unknown }>>(journalsKey);
    const letters = journals.find((j) => j.name === 'Letters')!;
    expect(letters).toMatchObject({ color: 'oklch(0.78 0.06 220)', autoRule: { kind: 'manual' } });
    expect(button('Journal: Letters').textContent).not.toContain('auto');
    expect(stored<EntryDraft[]>(draftsKey)).toMatchObject([{ journalId: letters.id }]);
  });

  it('adds nothing for a custom mood whose slug is an existing mood', async () => {
    await renderAt('/new');
    fireEvent.click(button('Add Mood'));
    type('Add custom mood', 'Calm!');
    expect(button('Add').disabled).toBe(false);
    fireEvent.click(button('Add'));
    expect(field('Add custom mood').value).not.toContain('Calm!');
    expect(button('Calm').getAttribute('aria-pressed')).toBe('false');
    expect(screen.queryByRole('button', { name: /^Remove/ })).toBeNull();
    expect(stored(draftsKey)).toBeNull();

    type('Add custom mood', 'Long walks');
    pressKey(field('Add custom mood'), 'Enter');
    expect(button('Long walks').getAttribute('aria-pressed')).toBe('true');
    expect(stored<EntryDraft[]>(draftsKey)).toMatchObject([{ moodIds: ['long-walks'] }]);
  });
});

describe('the entry screen', () => {
  const year = Number(builtInYearJournalId.slice('year-'.length));
  const stored1 = () =>
    entry({
      id: 'e-1',
      title: 'Harbour',
      body: 'Plain text\nfrom before',
      date: new Date(year, 1, 3, 9).toISOString(),
      moodIds: ['calm', 'long-walks'],
      journalId: 'everyday',
    });

  it('tracks unsaved changes: a flag toggled on enables Save, toggled back disables it', async () => {
    store(entriesKey, [stored1()]);
    await renderAt('/entry/e-1');
    expect(button('Save').disabled).toBe(true);
    fireEvent.click(button('Private'));
    expect(button('Private').getAttribute('aria-pressed')).toBe('true');
    expect(button('Save').disabled).toBe(false);
    fireEvent.click(button('Private'));
    expect(button('Save').disabled).toBe(true);
    expect(screen.getByText('Long Walks')).toBeTruthy();
  });

  it('saves the flags, shows "Saved" for 1400 ms, and keeps a locked entry read-only', async () => {
    store(entriesKey, [stored1()]);
    const view = await renderAt('/entry/e-1');
    vi.useFakeTimers();
    fireEvent.click(button('Unlocked'));
    expect(
      screen.getByText('This entry is locked. Unlock it above to edit the text.'),
    ).toBeTruthy();
    expect(
      view.container.querySelector('.quenby-editor__text')!.getAttribute('contenteditable'),
    ).toBe('false');
    expect(field('Entry title').getAttribute('aria-disabled')).toBe('true');
    expect(screen.queryByRole('button', { name: 'Insert' })).toBeNull();
    fireEvent.click(button('Save'));
    expect(button('Saved').disabled).toBe(true);
    act(() => vi.advanceTimersByTime(savedLabelMs - 1));
    expect(button('Saved')).toBeTruthy();
    act(() => vi.advanceTimersByTime(1));
    expect(button('Save').disabled).toBe(true);
    expect(stored<Entry[]>(entriesKey)[0]).toMatchObject({
      id: 'e-1',
      locked: true,
      body: 'Plain text\nfrom before',
    });
    // The mood picker still works on a locked entry.
    fireEvent.click(button('Remove Calm'));
    expect(button('Save').disabled).toBe(false);
  });

  it('re-files by the rules when "Auto" is chosen for an entry filed by hand', async () => {
    store(entriesKey, [stored1()]);
    await renderAt('/entry/e-1');
    fireEvent.click(button('Journal: Everyday'));
    fireEvent.click(await screen.findByRole('button', { name: `Auto · ${year}` }));
    fireEvent.click(button('Save'));
    expect(stored<Entry[]>(entriesKey)[0]!.journalId).toBe(builtInYearJournalId);
  });

  it('asks before deleting, then removes the entry and goes to the journal', async () => {
    store(entriesKey, [stored1(), entry({ id: 'e-2' })]);
    const view = await renderAt('/entry/e-1');
    fireEvent.click(button('Delete'));
    fireEvent.click(button('Cancel'));
    fireEvent.click(button('Delete'));
    fireEvent.click(button('Delete forever'));
    await waitFor(() => expect(view.router.state.location.pathname).toBe('/journal'));
    expect(stored<Entry[]>(entriesKey).map((e) => e.id)).toEqual(['e-2']);
  });

  it('says so when the entry does not exist', async () => {
    const view = await renderAt('/entry/e-missing');
    expect(screen.getByText('This entry could not be found.')).toBeTruthy();
    fireEvent.click(button('Back to Journal'));
    await waitFor(() => expect(view.router.state.location.pathname).toBe('/journal'));
  });
});
