import {
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
  Outlet,
  RouterProvider,
} from '@tanstack/react-router';
import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ErrorScreen } from './ErrorScreen';

let failing = true;
function Fragile() {
  if (failing) throw new Error('broken screen');
  return <p>Recovered</p>;
}

function openFragile() {
  const root = createRootRoute({ component: Outlet, errorComponent: ErrorScreen });
  const fragile = createRoute({ getParentRoute: () => root, path: '/fragile', component: Fragile });
  const router = createRouter({
    routeTree: root.addChildren([fragile]),
    history: createMemoryHistory({ initialEntries: ['/fragile'] }),
  });
  render(<RouterProvider router={router} />);
}

afterEach(() => {
  delete window.__kestrelEvents;
});

describe('ErrorScreen', () => {
  it('reports the error and retries the same route', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const captureException = vi.fn();
    window.__kestrelEvents = { captureException };
    failing = true;
    openFragile();

    expect(await screen.findByRole('heading', { name: 'This page didn’t load' })).toBeTruthy();
    expect(screen.getByRole('link', { name: 'Go home' }).getAttribute('href')).toBe('/');
    expect(captureException).toHaveBeenCalledWith(
      expect.objectContaining({ message: 'broken screen' }),
      expect.objectContaining({ route: '/fragile', boundary: 'root-error-screen' }),
      expect.objectContaining({ handled: false, severity: 'error' }),
    );

    failing = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findByText('Recovered')).toBeTruthy();
  });
});
