import {
  createRootRoute,
  createRoute,
  createRouter,
  redirect,
  type RouterHistory,
} from '@tanstack/react-router';
import { ChatScreen, TamselCompanion } from '../ai';
import { JournalBrowser } from '../journal/browser/JournalBrowser';
import { EntryRouteScreen, NewEntryScreen } from '../journal/editor';
import { ScreenFrame } from './frame/ScreenFrame';
import { HomeScreen } from './home/HomeScreen';
import { pageHead, rootHead } from './routes/head';
import { RootLayout } from './routes/RootLayout';
import { ErrorScreen } from './screens/ErrorScreen';
import { NotFoundScreen } from './screens/NotFoundScreen';
import { VaultForward } from './screens/VaultForward';
import { WelcomeScreen } from './screens/WelcomeScreen';
import { SettingsSections } from './settings/SettingsSections';

const rootRoute = createRootRoute({
  head: rootHead,
  component: RootLayout,
  notFoundComponent: NotFoundScreen,
  errorComponent: ErrorScreen,
});

// The home route sends a new user to the welcome screen itself, once the AI preferences have
// loaded, so nobody who finished setup sees the wizard flash.
const homeRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/',
  component: HomeScreen,
});

const welcomeRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/welcome',
  head: pageHead('Welcome — Quenby', 'A quiet place to write. Set up Quenby the way you want it.'),
  component: WelcomeScreen,
});

const journalRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/journal',
  head: pageHead('Journal — Quenby', 'Your entries, quietly kept.'),
  component: () => (
    <ScreenFrame>
      <JournalBrowser />
    </ScreenFrame>
  ),
});

const newEntryRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/new',
  head: pageHead('New Entry — Quenby', 'A quiet, private space to write.'),
  component: () => (
    <ScreenFrame>
      <NewEntryScreen companion={TamselCompanion} />
    </ScreenFrame>
  ),
});

const entryRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/entry/$entryId',
  head: pageHead('Entry — Quenby', 'Read and edit a journal entry.'),
  component: () => (
    <ScreenFrame>
      <EntryRouteScreen />
    </ScreenFrame>
  ),
});

const chatRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/chat',
  head: pageHead('Talk to Tamsel — Quenby', 'A quiet chat, only when you want one.'),
  component: () => (
    <ScreenFrame>
      <ChatScreen />
    </ScreenFrame>
  ),
});

const settingsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/settings',
  head: pageHead('Settings — Quenby', 'Your privacy, AI permissions, and request history.'),
  component: SettingsSections,
});

// Old addresses that forward without leaving a history entry of their own.
const reflectRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/reflect',
  beforeLoad: () => {
    throw redirect({ to: '/chat', replace: true });
  },
});

const vaultRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/vault',
  component: VaultForward,
});

export const routeTree = rootRoute.addChildren([
  homeRoute,
  welcomeRoute,
  journalRoute,
  newEntryRoute,
  entryRoute,
  chatRoute,
  settingsRoute,
  reflectRoute,
  vaultRoute,
]);

export function createAppRouter(options: { history?: RouterHistory } = {}) {
  return createRouter({
    routeTree,
    ...options,
    // Route data counts as stale as soon as it is loaded.
    defaultPreloadStaleTime: 0,
    scrollRestoration: true,
  });
}

declare module '@tanstack/react-router' {
  interface Register {
    router: ReturnType<typeof createAppRouter>;
  }
}
