import './jsdom-layout';
// Renders a writing screen under a small router with the journal store, as the app does.
import {
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
  Outlet,
  RouterProvider,
} from '@tanstack/react-router';
import { act, render } from '@testing-library/react';
import { LanguageProvider, TooltipProvider } from '../../../ui';
import { JournalsProvider } from '../../store';
import { EntryRouteScreen } from '../screens/EntryScreen';
import { NewEntryScreen } from '../screens/NewEntryScreen';

export async function renderAt(path: string) {
  const root = createRootRoute({
    component: () => (
      <LanguageProvider>
        <JournalsProvider>
          <TooltipProvider>
            <Outlet />
          </TooltipProvider>
        </JournalsProvider>
      </LanguageProvider>
    ),
  });
  const routes = [
    createRoute({ getParentRoute: () => root, path: '/new', component: NewEntryScreen }),
    createRoute({
      getParentRoute: () => root,
      path: '/entry/$entryId',
      component: EntryRouteScreen,
    }),
    createRoute({
      getParentRoute: () => root,
      path: '/journal',
      component: () => <p>The journal</p>,
    }),
  ];
  const history = createMemoryHistory({ initialEntries: [path] });
  const router = createRouter({ routeTree: root.addChildren(routes), history });
  const view = render(<RouterProvider router={router} />);
  await act(() => router.load());
  // The editor takes its starting focus on the next frame; let that happen before any press.
  await act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
  return { ...view, router, history };
}
