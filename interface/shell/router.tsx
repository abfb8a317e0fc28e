import {
  createRootRoute,
  createRoute,
  createRouter,
  lazyRouteComponent,
  redirect,
  type RouterHistory,
} from '@tanstack/react-router';
import { HomeScreen } from './home/HomeScreen';
import { pageHead, pageTexts, rootHead } from './routes/head';
import { RootLayout } from './routes/RootLayout';
import { ErrorScreen } from './screens/ErrorScreen';
import { NotFoundScreen } from './screens/NotFoundScreen';
import { VaultForward } from './screens/VaultForward';
import { WelcomeScreen } from './screens/WelcomeScreen';

// The first screen is home or, for a new user, the welcome wizard; the other screens (the editor,
// the calendar, the chat, settings) come in a file of their own, read when one is first wanted,
// so that start-up parses about half the script.
const screens = () => import('./routes/screens');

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
  head: pageHead(pageTexts.welcomeTitle, pageTexts.welcomeDescription),
  component: WelcomeScreen,
});

const journalRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/journal',
  head: pageHead(pageTexts.journalTitle, pageTexts.journalDescription),
  component: lazyRouteComponent(screens, 'JournalRoute'),
});

const newEntryRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/new',
  head: pageHead(pageTexts.newEntryTitle, pageTexts.newEntryDescription),
  component: lazyRouteComponent(screens, 'NewEntryRoute'),
});

const entryRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/entry/$entryId',
  head: pageHead(pageTexts.entryTitle, pageTexts.entryDescription),
  component: lazyRouteComponent(screens, 'EntryRoute'),
});

const chatRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/chat',
  head: pageHead(pageTexts.chatTitle, pageTexts.chatDescription),
  component: lazyRouteComponent(screens, 'ChatRoute'),
});

const settingsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/settings',
  head: pageHead(pageTexts.settingsTitle, pageTexts.settingsDescription),
  component: lazyRouteComponent(screens, 'SettingsRoute'),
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
    // Pointing at or focusing a link starts reading the screen it leads to.
    defaultPreload: 'intent',
    scrollRestoration: true,
  });
}

declare module '@tanstack/react-router' {
  interface Register {
    router: ReturnType<typeof createAppRouter>;
  }
}
