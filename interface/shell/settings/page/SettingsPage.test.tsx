import { createMemoryHistory, RouterProvider } from '@tanstack/react-router';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { typeText } from '../../../ui/quiet-text-testing';
import { createAppRouter } from '../../router';

beforeAll(() => import('../../routes/screens'), 60_000);

const prefsKey = 'norv.aiPrefs';
const stored = () => localStorage.getItem(prefsKey);
const nudges = () =>
  (JSON.parse(stored() ?? '{}') as { helpers?: { nudges?: { enabled: boolean } } }).helpers?.nudges;

async function openSettings() {
  const router = createAppRouter({
    history: createMemoryHistory({ initialEntries: ['/settings'] }),
  });
  render(<RouterProvider router={router} />);
  await screen.findByRole('heading', { level: 1, name: 'Your quiet controls.' });
  return router;
}

const tab = (name: string) => fireEvent.mouseDown(screen.getByRole('tab', { name }));
const button = (name: string) => within(screen.getByRole('main')).getByRole('button', { name });

beforeEach(() => {
  localStorage.clear();
  document.documentElement.className = '';
  localStorage.setItem('norv.theme', 'light');
  localStorage.setItem(
    prefsKey,
    JSON.stringify({
      setupCompleted: true,
      localProviders: [{ id: 'l-1', kind: 'ollama', model: 'llama3', label: 'Ollama · llama3' }],
    }),
  );
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('the settings page', () => {
  it.each([
    ['Stay', '/settings', false],
    ['Discard & leave', '/journal', false],
    ['Apply & leave', '/journal', true],
  ])('holds a navigation back while changed: %s', async (answer, path, written) => {
    const router = await openSettings();
    tab('AI Helpers');
    const before = stored();
    fireEvent.click(screen.getByRole('switch', { name: 'Reflection Nudges' }));
    expect(screen.getByText('You have unsaved changes.')).toBeTruthy();

    fireEvent.click(screen.getByRole('link', { name: 'Journal' }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Discard your changes?' });
    expect(
      within(dialog).getByText(
        'You have unsaved settings on this page. Leaving now will discard them.',
      ),
    ).toBeTruthy();
    expect(router.state.location.pathname).toBe('/settings');
    fireEvent.click(within(dialog).getByRole('button', { name: answer }));

    await waitFor(() => expect(router.state.location.pathname).toBe(path));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    if (written) expect(nudges()?.enabled).toBe(true);
    else expect(stored()).toBe(before);
    if (answer === 'Stay') {
      // The draft is intact and the page still holds the next navigation back.
      expect(
        screen.getByRole('switch', { name: 'Reflection Nudges' }).getAttribute('aria-checked'),
      ).toBe('true');
      fireEvent.click(screen.getByRole('link', { name: 'Today' }));
      expect(await screen.findByRole('alertdialog')).toBeTruthy();
    }
  });

  it('lets a clean page go, and is clean again once an edit is undone', async () => {
    const router = await openSettings();
    tab('AI Helpers');
    const toggle = screen.getByRole('switch', { name: 'Reflection Nudges' });
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    expect(screen.queryByText('You have unsaved changes.')).toBeNull();
    fireEvent.click(screen.getByRole('link', { name: 'Journal' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/journal'));
  });

  it('changes colour only on Apply, and follows the sidebar while untouched', async () => {
    await openSettings();
    const root = document.documentElement;
    fireEvent.click(button('Switch to dark mode'));
    expect(button('Switch to light mode').textContent).toBe('Dark');
    expect(root.classList.contains('dark')).toBe(false);
    fireEvent.click(button('Apply'));
    expect(root.classList.contains('dark')).toBe(true);
    expect(localStorage.getItem('norv.theme')).toBe('dark');
    expect(screen.getByText('Saved.')).toBeTruthy();

    // The sidebar's toggle applies at once; the untouched page toggle follows without a change.
    const sidebar = screen.getByRole('navigation');
    fireEvent.click(within(sidebar).getByRole('button', { name: 'Switch to light mode' }));
    expect(root.classList.contains('dark')).toBe(false);
    expect(button('Switch to dark mode').textContent).toBe('Light');
    expect(screen.queryByText('You have unsaved changes.')).toBeNull();
  });

  it('edits the chat defaults in the draft: the comfort limit never drops below 1', async () => {
    await openSettings();
    tab('AI Helpers');
    expect(screen.getByText('~0 / 100,000 tokens')).toBeTruthy();
    const field = screen.getByRole('textbox', { name: 'Monthly token comfort limit' });
    act(() => field.focus());
    fireEvent.keyDown(field, { key: 'a', ctrlKey: true });
    fireEvent.keyDown(field, { key: 'Backspace' });
    expect(screen.getByText('~0 / 1 tokens')).toBeTruthy();
    typeText(field, '25');
    expect(screen.getByText('~0 / 125 tokens')).toBeTruthy();
    expect(screen.getByText('You have unsaved changes.')).toBeTruthy();
    fireEvent.click(button('Apply'));
    expect(JSON.parse(stored()!).chat.monthlyTokenLimit).toBe(125);
  });

  it('points a helper switched to cloud at the first profile whose key is saved', async () => {
    localStorage.setItem(
      prefsKey,
      JSON.stringify({
        setupCompleted: true,
        helpers: { nudges: { enabled: true, provider: 'local' } },
        cloudProviders: [
          { id: 'c-1', vendor: 'openai', keyMasked: 'sk-…0001', label: 'No key' },
          { id: 'c-2', vendor: 'groq', keyMasked: 'gsk…0002', label: 'With key' },
        ],
      }),
    );
    const asked: string[] = [];
    window.quenbyDesktop = {
      version: 1,
      secrets: {
        hasCloudProviderSecret: async (id: string) => {
          asked.push(id);
          return id === 'c-2';
        },
        saveCloudProviderSecret: async () => {},
        getCloudProviderSecret: async () => null,
        removeCloudProviderSecret: async () => {},
      },
    } as never;
    try {
      await openSettings();
      tab('AI Helpers');
      const cloud = screen.getByRole('radio', { name: 'Cloud' });
      await waitFor(() => expect(cloud.getAttribute('aria-disabled')).toBeNull());
      expect(asked.sort()).toEqual(['c-1', 'c-2']);
      fireEvent.click(cloud);
      expect(screen.getByRole('combobox', { name: 'Which provider' }).textContent).toBe('With key');
      fireEvent.click(button('Apply'));
      expect(JSON.parse(stored()!).helpers.nudges).toMatchObject({
        provider: 'cloud',
        providerId: 'c-2',
      });
    } finally {
      delete window.quenbyDesktop;
    }
  });

  it('shows the request history, one record in a sheet, and exports the log', async () => {
    URL.createObjectURL = vi.fn(() => 'blob:quenby/test');
    URL.revokeObjectURL = vi.fn();
    await openSettings();
    tab('Request History');
    expect(screen.getByText('Nothing here yet.')).toBeTruthy();
    fireEvent.click(button('See sample entries'));
    const panel = screen.getByRole('tabpanel', { name: 'Request History' });
    const lines = within(panel).getAllByRole('listitem');
    expect(lines.map((line) => line.querySelector('p')?.textContent)).toEqual([
      'AI Chat · 30m ago',
      'Reflection Nudges · 6h ago',
    ]);
    fireEvent.click(within(lines[0]!).getByRole('button', { name: /^View / }));
    const sheet = await screen.findByRole('dialog', { name: 'AI Chat' });
    expect(within(sheet).getByText('Sent to OpenAI · 30m ago')).toBeTruthy();
    expect(sheet.querySelector('pre')?.textContent).toBe(
      "User: What did I mean by 'calm' on Sunday?\n\n[Added context: 'Sunday walk' — walked by the river, felt calm for the first time this week.]",
    );
    fireEvent.click(within(sheet).getByRole('button', { name: 'Delete from history' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(within(panel).getAllByRole('listitem')).toHaveLength(1);

    fireEvent.click(button('Export history (.json)'));
    const blob = vi.mocked(URL.createObjectURL).mock.calls[0]![0] as Blob;
    expect(blob.type).toBe('application/json;charset=utf-8');
    const file = JSON.parse(await blob.text()) as { kind: string; requests: unknown[] };
    expect(file.kind).toBe('quenby-ai-request-history');
    expect(file.requests).toEqual(JSON.parse(stored()!).requests);

    // "Clear all" asks first; cancelling keeps the log.
    fireEvent.click(button('Clear all'));
    const ask = await screen.findByRole('alertdialog', { name: 'Clear all request history?' });
    fireEvent.click(within(ask).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    expect(JSON.parse(stored()!).requests).toHaveLength(1);
    fireEvent.click(button('Clear all'));
    const again = await screen.findByRole('alertdialog');
    fireEvent.click(within(again).getByRole('button', { name: 'Clear all' }));
    expect(await screen.findByText('Nothing here yet.')).toBeTruthy();
    expect(JSON.parse(stored()!).requests).toEqual([]);
  });
});
