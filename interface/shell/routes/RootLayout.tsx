import { Outlet } from '@tanstack/react-router';
import { AiPrefsProvider } from '../../ai';
import { JournalsProvider } from '../../journal';
import { LanguageProvider, TooltipProvider } from '../../ui';
import { StorageNotice, useStorageState } from '../frame/StorageNotice';
import { ThemeProvider } from '../theme';
import { AutomaticBackups } from './AutomaticBackups';
import { DocumentHead } from './DocumentHead';

/** Every screen can read theme, language, AI preferences and journal data. */
export function RootLayout() {
  // When the vault opens during the run, the stores start again on its values.
  const { generation } = useStorageState();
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
