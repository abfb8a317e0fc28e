import { createMemoryHistory, RouterProvider } from '@tanstack/react-router';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge, storageKeys, writeStoredText } from '../../foundation';
import { FakeHost, removeShell } from '../../foundation/testing/fake-host';
import { entry, journal, local } from '../../journal/testing/fixtures';
import { createAppRouter } from '../router';

// The screens after the first one come in a file of their own (see router.tsx): read it once,
// before any test waits for a screen to show.
beforeAll(() => import('../routes/screens'), 60_000);

const unreadable = 'Quenby could not unlock a local vault value.';
const vaultEntry = entry({ id: 'e-vault', title: 'Harbour walk', date: local(2026, 2, 9) });
const samplesTitle = /A quiet morning|Small notes/;

let host: FakeHost;

/** A vault with one entry and setup done, read by a page whose start-up read fails. */
async function openOnFallback(path: string) {
  host.vault.set(
    storageKeys.journals,
    JSON.stringify([journal('everyday', { kind: 'manual' }, true)]),
  );
  host.vault.set(storageKeys.entries, JSON.stringify([vaultEntry]));
  host.vault.set(storageKeys.aiPrefs, JSON.stringify({ setupCompleted: true }));
  host.install();
  host.failures.set('quenby_read_storage_values', unreadable);
  await buildBridge();
  const router = createAppRouter({ history: createMemoryHistory({ initialEntries: [path] }) });
  render(<RouterProvider router={router} />);
  return router;
}

const alert = () => screen.findByRole('alert');

/** The journal browser's list of every entry (it opens on the calendar). */
async function listedTitles() {
  fireEvent.click(await screen.findByRole('radio', { name: 'List' }));
  return (title: string | RegExp) => screen.queryByText(title);
}
const vaultEntries = () => JSON.parse(host.vault.get(storageKeys.entries) ?? '[]') as unknown[];

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
});

afterEach(() => removeShell());

describe('a run on fallback storage', () => {
  it('says so on every screen, shows no samples, and "Try again" returns to the vault', async () => {
    const router = await openOnFallback('/journal');
    const notice = await alert();
    expect(notice.textContent).toContain('Your journal vault could not be opened.');
    expect(within(notice).getByText(unreadable)).toBeTruthy();
    let listed = await listedTitles();
    expect(listed(samplesTitle)).toBeNull();
    expect(listed('Harbour walk')).toBeNull();
    // Nothing was written for the stores' first start: only what the user writes is kept.
    expect(Object.keys(localStorage)).toEqual([]);

    // The preferences are unreadable too, so home sends the user to the welcome screen.
    await act(() => router.navigate({ to: '/' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/welcome'));
    expect((await alert()).textContent).toContain(unreadable);

    fireEvent.click(within(await alert()).getByRole('button', { name: 'Try again' }));
    expect(
      await within(await alert()).findByText('The vault still could not be opened.'),
    ).toBeTruthy();

    host.failures.clear();
    await act(() => router.navigate({ to: '/journal' }));
    fireEvent.click(within(await alert()).getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
    listed = await listedTitles();
    expect(listed('Harbour walk')).toBeTruthy();
    expect(listed(samplesTitle)).toBeNull();
    // Nothing from the fallback run reached the vault.
    expect(vaultEntries()).toEqual([vaultEntry]);
  });
});

describe('what a fallback run kept', () => {
  const written = entry({ id: 'e-kept', title: 'Written offline', date: local(2026, 2, 10) });

  async function keepAndReopen() {
    await openOnFallback('/journal');
    await alert();
    // What the journal store writes when the user saves an entry in that run.
    act(() => writeStoredText(storageKeys.entries, JSON.stringify([written])));
    host.failures.clear();
    fireEvent.click(within(await alert()).getByRole('button', { name: 'Try again' }));
    return screen.findByRole('region', { name: 'You wrote while your vault was closed.' });
  }

  it('is offered when the vault opens and added only on request, next to the vault entries', async () => {
    const offer = await keepAndReopen();
    expect(offer.textContent).toContain('One change from that time is kept on this device.');
    expect((await listedTitles())('Written offline')).toBeNull();
    expect(vaultEntries()).toEqual([vaultEntry]);

    fireEvent.click(within(offer).getByRole('button', { name: 'Add to my journal' }));
    await waitFor(() => expect(vaultEntries()).toEqual([written, vaultEntry]));
    const listed = await listedTitles();
    expect(listed('Written offline')).toBeTruthy();
    expect(listed('Harbour walk')).toBeTruthy();
    expect(
      screen.queryByRole('region', { name: 'You wrote while your vault was closed.' }),
    ).toBeNull();
  });

  it('is discarded only after the user confirms', async () => {
    const offer = await keepAndReopen();
    fireEvent.click(within(offer).getByRole('button', { name: 'Discard' }));
    const ask = await screen.findByRole('alertdialog');
    fireEvent.click(within(ask).getByRole('button', { name: 'Keep it' }));
    expect(
      screen.getByRole('region', { name: 'You wrote while your vault was closed.' }),
    ).toBeTruthy();

    fireEvent.click(within(offer).getByRole('button', { name: 'Discard' }));
    fireEvent.click(
      within(await screen.findByRole('alertdialog')).getByRole('button', { name: 'Discard' }),
    );
    await waitFor(() =>
      expect(
        screen.queryByRole('region', { name: 'You wrote while your vault was closed.' }),
      ).toBeNull(),
    );
    expect(vaultEntries()).toEqual([vaultEntry]);
    expect((await listedTitles())('Written offline')).toBeNull();
  });
});
