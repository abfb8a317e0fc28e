import { Outlet } from '@tanstack/react-router';
import { AiPrefsProvider } from '../../ai';
import { JournalsProvider } from '../../journal';
import { LanguageProvider, TooltipProvider } from '../../ui';
import { ThemeProvider } from '../theme';
import { DocumentHead } from './DocumentHead';

/** Every screen can read theme, language, AI preferences and journal data. */
export function RootLayout() {
  return (
    <ThemeProvider>
      <LanguageProvider>
        <AiPrefsProvider>
          <JournalsProvider>
            <TooltipProvider>
              <DocumentHead />
              <Outlet />
            </TooltipProvider>
          </JournalsProvider>
        </AiPrefsProvider>
      </LanguageProvider>
    </ThemeProvider>
  );
}
