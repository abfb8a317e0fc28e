import { createMemoryHistory, RouterProvider } from '@tanstack/react-router';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ComponentType } from 'react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { AiPrefsProvider } from '../../ai';
import { createEncryptedBackup } from '../../ai/data-tools';
import { JournalsProvider, useJournals } from '../../journal';
import { LanguageProvider, TooltipProvider } from '../../ui';
import { typeText } from '../../ui/quiet-text-testing';
import { createAppRouter } from '../router';
import { ThemeProvider } from '../theme';
import { DataTab, type BrowserAiDialogProps } from './data/DataTab';
import { ProfileTab } from './profile/ProfileTab';

// The screens after the first one come in a file of their own (see router.tsx): read it once,
// before any test waits for a screen to show.
beforeAll(() => import('../routes/screens'), 60_000);

const entry = (id: string, title: string, fields: Record<string, unknown> = {}) => ({
  id,
  date: new Date(2026, 2, Number(id.slice(2)) || 1, 9).toISOString(),
  title,
  body: `<p>${title} body</p>`,
  moodIds: [],
  topicIds: [],
  journalId: 'everyday',
  createdAt: '2026-03-01T09:00:00.000Z',
  updatedAt: '2026-03-01T09:00:00.000Z',
  private: false,
  locked: false,
  excludedFromAi: false,
  ...fields,
});

const six = Array.from({ length: 6 }, (_, index) => entry(`e-${index + 1}`, `Entry ${index + 1}`));

function store(values: Record<string, unknown>) {
  for (const [key, value] of Object.entries(values)) {
    localStorage.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
  }
}

const stored = (key: string) => JSON.parse(localStorage.getItem(key) ?? 'null') as unknown;

function renderTab(tab: 'data' | 'profile', dialog?: ComponentType<BrowserAiDialogProps>) {
  return render(
    <ThemeProvider>
      <LanguageProvider>
        <AiPrefsProvider>
          <JournalsProvider>
            <TooltipProvider>
              {tab === 'data' ? <DataTab browserAiDialog={dialog} /> : <ProfileTab />}
              <RenameFirstEntry />
            </TooltipProvider>
          </JournalsProvider>
        </AiPrefsProvider>
      </LanguageProvider>
    </ThemeProvider>,
  );
}

/** Stands in for an editing screen: retitles the first entry through the journal store. */
function RenameFirstEntry() {
  const { entries, updateEntry } = useJournals();
  return (
    <button type="button" onClick={() => updateEntry(entries[0]!.id, { title: 'Edited' })}>
      Rename first entry
    </button>
  );
}

const button = (name: string | RegExp) => screen.getByRole('button', { name });
const dialog = (name: string) => screen.findByRole('dialog', { name }, { timeout: 5000 });
const alert = (name: string) => screen.findByRole('alertdialog', { name }, { timeout: 5000 });
// A modal sheet hides the page from assistive technology; the status line is read under it.
const statusLine = () => screen.getByRole('status', { hidden: true });

/** A file as the chooser gives it; `size` stands in for its length on disk. */
function chosenFile(text: string, size?: number): File {
  const file = new File([text], 'backup.json', { type: 'application/json' });
  if (size !== undefined) Object.defineProperty(file, 'size', { value: size });
  return file;
}

function choose(label: string, file: File) {
  const input = screen.getByLabelText(label, { selector: 'input' });
  Object.defineProperty(input, 'files', { value: [file], configurable: true });
  fireEvent.change(input);
}

async function openRestore(kind: 'Restore standard' | 'Restore encrypted') {
  fireEvent.click(button('Open'));
  fireEvent.click(
    within(await dialog('Backup and restore')).getByRole('button', { name: new RegExp(kind) }),
  );
  return dialog(kind === 'Restore standard' ? 'Restore a backup' : 'Restore encrypted backup');
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.className = '';
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  URL.createObjectURL = vi.fn(() => 'blob:quenby/test');
  URL.revokeObjectURL = vi.fn();
});

describe('the Profile tab', () => {
  it('counts what is saved and keeps the name as typed, trimmed', async () => {
    store({ 'norv.entries.v1': [entry('e-1', 'One')], 'norv.profile.v1': { name: 'harbour' } });
    renderTab('profile');
    expect(screen.getByText('1 saved item on this device.')).toBeTruthy();
    expect(screen.getByText('No AI provider profile is saved yet.')).toBeTruthy();
    expect(screen.getByText('H')).toBeTruthy();

    const field = screen.getByRole('textbox', { name: 'Workspace name' });
    act(() => field.focus());
    fireEvent.keyDown(field, { key: 'a', ctrlKey: true });
    typeText(field, '  Tide house  ');
    fireEvent.click(button('Save'));
    // "Saved" only once storage has the name.
    await waitFor(() => expect(statusLine().textContent).toBe('Saved on this device.'));
    expect(stored('norv.profile.v1')).toMatchObject({ name: 'Tide house' });
    expect(screen.getByText('T')).toBeTruthy();

    // A blank name puts the stored one back and stores nothing.
    fireEvent.keyDown(field, { key: 'a', ctrlKey: true });
    typeText(field, '   ');
    expect(statusLine().textContent).toBe('Used only to label this workspace on this device.');
    fireEvent.click(button('Save'));
    expect(statusLine().textContent).toBe('Used only to label this workspace on this device.');
    expect(stored('norv.profile.v1')).toMatchObject({ name: 'Tide house' });
  });
});

describe('the Data tab', () => {
  it('shows counts, and the items behind the one chosen', () => {
    store({ 'norv.entries.v1': six });
    renderTab('data');
    expect(statusLine().textContent).toBe('Only the text you approve is used for AI.');
    // No browser-AI dialog is plugged in here, so there is nothing to prepare with.
    expect(button('Prepare Markdown')).toHaveProperty('disabled', true);
    const tile = button(/^Entries/);
    expect(tile.textContent).toBe('Entries6');
    fireEvent.click(tile);
    const detail = screen.getByRole('region', { name: 'Entries' });
    expect(within(detail).getByText('Showing 4 of 6')).toBeTruthy();
    expect(within(detail).getAllByRole('listitem')).toHaveLength(4);
    expect(within(detail).getByText('2 more items are stored locally.')).toBeTruthy();
    fireEvent.click(tile);
    expect(screen.queryByRole('region', { name: 'Entries' })).toBeNull();
    fireEvent.click(button(/^AI traces/));
    expect(screen.getByText('No AI traces are stored yet.')).toBeTruthy();
  });

  it.each([
    {
      name: 'over 50 MiB',
      kind: 'Restore encrypted' as const,
      file: () => chosenFile('{}', 52_428_801),
      status: 'That encrypted backup is too large for this beta build to restore safely.',
    },
    {
      name: 'that is not a backup',
      kind: 'Restore standard' as const,
      file: () => chosenFile('Dear diary, the sea was grey.'),
      status:
        'That file is not a Quenby backup. Choose a .json file that Quenby made with "Create backup".',
    },
  ])('refuses a restore file $name before any sheet', async ({ kind, file, status }) => {
    store({ 'norv.entries.v1': six });
    renderTab('data');
    await openRestore(kind);
    choose(
      kind === 'Restore standard' ? 'Quenby backup file' : 'Encrypted Quenby backup file',
      file(),
    );
    await waitFor(() => expect(statusLine().textContent).toBe(status));
    await new Promise((resolve) => setTimeout(resolve, 400));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('takes a backup of exactly 50 MiB to the confirmation', async () => {
    store({ 'norv.entries.v1': six });
    renderTab('data');
    await openRestore('Restore standard');
    const backup = JSON.stringify({
      schema: 'quenby.data-export',
      version: 1,
      data: { journals: [], entries: [] },
    });
    choose('Quenby backup file', chosenFile(backup, 52_428_800));
    expect(await alert('Restore this backup?')).toBeTruthy();
  });

  it('restores the first of three dropped files after asking, and every screen reads it', async () => {
    store({ 'norv.entries.v1': six, 'norv.aiPrefs': { setupCompleted: true } });
    renderTab('data');
    const backup = (title: string) =>
      JSON.stringify({
        schema: 'quenby.data-export',
        version: 1,
        data: { journals: [], entries: [entry('e-9', title), entry('e-8', 'Also restored')] },
      });
    const zone = await openRestore('Restore standard');
    const area = within(zone).getByRole('button', { name: /Drop one file here/ });
    const files = [chosenFile(backup('First')), chosenFile(backup('Second')), chosenFile('x')];
    fireEvent.dragEnter(area, { dataTransfer: { types: ['Files'], files } });
    expect(within(zone).getByText('Drop them here')).toBeTruthy();
    fireEvent.drop(area, { dataTransfer: { types: ['Files'], files } });

    const confirm = await alert('Restore this backup?');
    expect(
      within(confirm).getByText('Cloud API keys from the backup are not restored.'),
    ).toBeTruthy();
    fireEvent.click(within(confirm).getByRole('button', { name: 'Restore backup' }));
    expect(await dialog('Backup restored')).toBeTruthy();
    expect(statusLine().textContent).toBe('Backup restored.');
    expect(stored('norv.entries.v1')).toMatchObject([
      { id: 'e-9', title: 'First' },
      { id: 'e-8', title: 'Also restored' },
    ]);
    // The restored file had no AI preferences: the record is gone, the store reads defaults.
    expect(stored('norv.aiPrefs')).toBeNull();
    expect(screen.getByRole('button', { name: /^Entries/, hidden: true }).textContent).toBe(
      'Entries2',
    );
    // The journal store reads the restored entries: an edit keeps the others.
    fireEvent.click(screen.getByRole('button', { name: 'Rename first entry', hidden: true }));
    expect(stored('norv.entries.v1')).toMatchObject([
      { id: 'e-9', title: 'Edited' },
      { id: 'e-8', title: 'Also restored' },
    ]);
  });

  it('asks for a passphrase of 8 characters after trimming, and keeps the data on a wrong one', async () => {
    store({ 'norv.entries.v1': six });
    const file = chosenFile((await createEncryptedBackup('correct horse')).text);
    store({ 'norv.entries.v1': [entry('e-1', 'Kept')] });
    renderTab('data');
    await openRestore('Restore encrypted');
    choose('Encrypted Quenby backup file', file);
    const sheet = await dialog('Restore encrypted backup');
    const field = within(sheet).getByLabelText('Backup passphrase', { selector: 'input' });
    const next = within(sheet).getByRole('button', { name: 'Continue' });
    act(() => field.focus());
    typeText(field, 'wrongly ');
    expect(next).toHaveProperty('disabled', true);
    typeText(field, 'x');
    expect(next).toHaveProperty('disabled', false);
    fireEvent.click(next);
    const confirm = await alert('Restore this encrypted backup?');
    fireEvent.click(within(confirm).getByRole('button', { name: 'Restore encrypted backup' }));
    await waitFor(
      () => expect(statusLine().textContent).toBe('That passphrase did not unlock this backup.'),
      { timeout: 10_000 },
    );
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(stored('norv.entries.v1')).toMatchObject([{ id: 'e-1', title: 'Kept' }]);
  });

  it('reports the Markdown file through the plugged-in dialog', async () => {
    store({ 'norv.entries.v1': [entry('e-1', 'Open'), entry('e-2', 'Hidden', { private: true })] });
    const Dialog = ({ open, onDownload }: BrowserAiDialogProps) =>
      open ? (
        <button type="button" onClick={onDownload}>
          Download Markdown
        </button>
      ) : null;
    renderTab('data', Dialog);
    fireEvent.click(button('Prepare Markdown'));
    fireEvent.click(button('Download Markdown'));
    expect(statusLine().textContent).toBe('No eligible entries matched that export.');
    const outcome = await dialog('No entries found');
    expect(
      within(outcome)
        .getAllByRole('listitem')
        .map((item) => item.textContent),
    ).toEqual([
      '0 entries included',
      '1 private, locked, or AI-excluded entry was left out',
      'Nothing was sent by Quenby.',
    ]);
    expect(URL.createObjectURL).toHaveBeenCalledOnce();
  });
});

describe('deleting local data', () => {
  it('leaves the built-in journals, the name and the theme, and sends home to the welcome wizard', async () => {
    store({
      'norv.entries.v1': six,
      'norv.aiPrefs': { setupCompleted: true },
      'norv.profile.v1': { name: 'Harbour' },
      'norv.theme': 'dark',
      'norv.ai.chatSessions.v1': [{ id: 'chat-1', messages: [] }],
    });
    const history = createMemoryHistory({ initialEntries: ['/settings'] });
    const router = createAppRouter({ history });
    render(<RouterProvider router={router} />);
    fireEvent.mouseDown(await screen.findByRole('tab', { name: 'Data' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Delete data' }));
    const confirm = await alert('Delete local data?');
    fireEvent.click(within(confirm).getByRole('button', { name: 'Delete local data' }));
    const outcome = await dialog('Local data deleted');
    expect(
      within(outcome).getByText('Theme and interface preferences were left alone.'),
    ).toBeTruthy();
    expect(screen.getByText('Local data deleted.')).toBeTruthy();
    expect(stored('norv.entries.v1')).toEqual([]);
    expect(stored('norv.journals.v1')).toMatchObject([
      { id: 'everyday' },
      { id: expect.stringMatching(/^year-/) },
    ]);
    expect(stored('norv.ai.chatSessions.v1')).toBeNull();
    expect(stored('norv.profile.v1')).toMatchObject({ name: 'Harbour' });
    expect(localStorage.getItem('norv.theme')).toBe('dark');

    fireEvent.click(within(outcome).getByRole('button', { name: 'Done' }));
    await act(() => router.navigate({ to: '/' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/welcome'));
  });
});
