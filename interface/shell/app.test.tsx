import { createMemoryHistory, RouterProvider } from '@tanstack/react-router';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppRouter } from './router';

// The screens after the first one come in a file of their own (see router.tsx): read it once,
// before any test waits for a screen to show.
beforeAll(() => import('./routes/screens'), 60_000);

function openAt(path: string) {
  const history = createMemoryHistory({ initialEntries: [path] });
  const router = createAppRouter({ history });
  render(<RouterProvider router={router} />);
  return { router, history };
}

const setupDone = () =>
  localStorage.setItem('norv.aiPrefs', JSON.stringify({ setupCompleted: true }));

beforeEach(() => {
  localStorage.clear();
  document.documentElement.className = '';
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('routes', () => {
  it('shows home with its greeting once setup is complete', async () => {
    setupDone();
    const { router } = openAt('/');
    expect(await screen.findByRole('heading', { level: 1 })).toHaveProperty(
      'textContent',
      expect.stringMatching(/^Good (night|morning|afternoon|evening)\.$/),
    );
    expect(router.state.location.pathname).toBe('/');
    expect(screen.getByRole('link', { name: /New Entry/ }).getAttribute('href')).toBe('/new');
    expect(document.title).toBe('Quenby — a quiet place to journal');
  });

  it('sends a new user to the welcome screen with a normal push', async () => {
    const { router, history } = openAt('/');
    await waitFor(() => expect(router.state.location.pathname).toBe('/welcome'));
    expect(history.length).toBe(2);
    fireEvent.click(await screen.findByRole('button', { name: 'Skip setup' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(JSON.parse(localStorage.getItem('norv.aiPrefs')!)).toMatchObject({
      setupCompleted: true,
    });
  });

  it.each([
    ['/reflect', '/chat'],
    ['/vault', '/settings'],
  ])('forwards %s to %s, and Back returns to the page before', async (from, to) => {
    setupDone();
    const { router } = openAt('/journal');
    await screen.findByRole('heading', { name: "Everything you've written" });
    await act(() => router.navigate({ to: from as '/reflect' }));
    await waitFor(() => expect(router.state.location.pathname).toBe(to));
    act(() => router.history.back());
    await waitFor(() => expect(router.state.location.pathname).toBe('/journal'));
  });

  it('gives each route its title and description', async () => {
    setupDone();
    openAt('/entry/e-123');
    await waitFor(() => expect(document.title).toBe('Entry — Quenby'));
    expect(document.head.querySelector('meta[name="description"]')?.getAttribute('content')).toBe(
      'Read and edit a journal entry.',
    );
  });

  it('shows the not-found screen for any other path', async () => {
    openAt('/nowhere/at/all');
    expect(await screen.findByRole('heading', { name: 'Page not found' })).toBeTruthy();
    expect(screen.getByRole('link', { name: 'Go home' }).getAttribute('href')).toBe('/');
  });
});

describe('sidebar', () => {
  it('marks only the exact current path and toggles the theme', async () => {
    setupDone();
    openAt('/journal');
    const journal = await screen.findByRole('link', { name: 'Journal' });
    expect(journal.getAttribute('aria-current')).toBe('page');
    expect(screen.getByRole('link', { name: 'Today' }).getAttribute('aria-current')).toBeNull();
    // Reflect opens the chat route.
    expect(screen.getByRole('link', { name: 'Reflect' }).getAttribute('href')).toBe('/chat');

    fireEvent.click(screen.getByRole('button', { name: 'Switch to dark mode' }));
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(document.documentElement.style.colorScheme).toBe('dark');
    expect(localStorage.getItem('norv.theme')).toBe('dark');
    expect(screen.getByRole('button', { name: 'Switch to light mode' })).toBeTruthy();
  });
});
