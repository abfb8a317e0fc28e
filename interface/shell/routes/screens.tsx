// The screens behind the first one, read when one of them is first wanted (see router.tsx).
import { ChatScreen, TamselCompanion } from '../../ai';
import { JournalBrowser } from '../../journal/browser/JournalBrowser';
import { EntryRouteScreen, NewEntryScreen } from '../../journal/editor';
import { ScreenFrame } from '../frame/ScreenFrame';
import { SettingsPage } from '../settings/page/SettingsPage';

export const SettingsRoute = SettingsPage;

export function JournalRoute() {
  return (
    <ScreenFrame>
      <JournalBrowser />
    </ScreenFrame>
  );
}

export function NewEntryRoute() {
  return (
    <ScreenFrame>
      <NewEntryScreen companion={TamselCompanion} />
    </ScreenFrame>
  );
}

export function EntryRoute() {
  return (
    <ScreenFrame>
      <EntryRouteScreen />
    </ScreenFrame>
  );
}

export function ChatRoute() {
  return (
    <ScreenFrame>
      <ChatScreen />
    </ScreenFrame>
  );
}
