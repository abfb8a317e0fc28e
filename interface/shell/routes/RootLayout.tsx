import { Outlet, useRouterState } from '@tanstack/react-router';
import { useEffect, useRef } from 'react';
import { AiPrefsProvider } from '../../ai';
import { JournalsProvider } from '../../journal';
import { keepFocusOnThePage, LanguageProvider, prepareAnnouncer, TooltipProvider } from '../../ui';
import { StorageNotice, useStorageState } from '../frame/StorageNotice';
import { ThemeProvider } from '../theme';
import { AutomaticBackups } from './AutomaticBackups';
import { DocumentHead } from './DocumentHead';
import { focusScreenHeading } from './route-focus';

/** Keeps the focus on the page as screens change and controls come and go. */
function useFocusKeeping() {
  const pathname = useRouterState({ select: (state) => state.location.pathname });
  const first = useRef(true);
  useEffect(() => {
    prepareAnnouncer();
    return keepFocusOnThePage();
  }, []);
  useEffect(() => {
    // The first screen keeps the focus where the window put it.
    if (first.current) {
      first.current = false;
      return;
    }
    return focusScreenHeading();
  }, [pathname]);
}

/** Every screen can read theme, language, AI preferences and journal data. */
export function RootLayout() {
  // When the vault opens during the run, the stores start again on its values.
  const { generation } = useStorageState();
  useFocusKeeping();
  return (
    <ThemeProvider>
      <LanguageProvider>
        <StorageNotice />
        <AiPrefsProvider key={generation}>
          <JournalsProvider>
            <TooltipProvider>
              <DocumentHead />
              <AutomaticBackups />
              <Outlet />
            </TooltipProvider>
          </JournalsProvider>
        </AiPrefsProvider>
      </LanguageProvider>
    </ThemeProvider>
  );
}
