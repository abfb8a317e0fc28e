import { useState } from 'react';
import { BrowserAiExportDialog, useAiPrefs } from '../../../ai';
import { Tabs, TabsContent, TabsList, TabsTrigger, useT } from '../../../ui';
import { ScreenFrame } from '../../frame/ScreenFrame';
import { HelpersTab } from '../ai-helpers/HelpersTab';
import { DataTab } from '../data/DataTab';
import { SettingsDraftProvider } from '../draft';
import { useReadyCloudProfiles } from '../helpers';
import { HistoryTab } from '../history/HistoryTab';
import { ProfileTab } from '../profile/ProfileTab';
import { ProvidersTab } from '../providers';
import { LeaveDialog } from './LeaveDialog';
import { PageHeader } from './PageHeader';
import { SaveBar } from './SaveBar';
import './settings-page.css';

const tabs = [
  { id: 'profile', labelKey: 'settings.tabs.profile' },
  { id: 'permissions', labelKey: 'settings.tabs.permissions' },
  { id: 'providers', labelKey: 'settings.tabs.providers' },
  { id: 'data', labelKey: 'settings.tabs.data' },
  { id: 'history', labelKey: 'settings.tabs.history' },
] as const;

/** The settings route: a fresh draft each time the page opens, dropped when it is left. */
export function SettingsPage() {
  return (
    <ScreenFrame>
      <SettingsDraftProvider>
        <SettingsContent />
      </SettingsDraftProvider>
    </ScreenFrame>
  );
}

function SettingsContent() {
  const t = useT();
  const { prefs } = useAiPrefs();
  const [tab, setTab] = useState<string>('profile');
  // Asked once the page opens (and again when the profiles change), whichever tab is showing.
  const { ready, failure } = useReadyCloudProfiles(prefs.cloudProviders);
  return (
    <div className="q-settings-page">
      <PageHeader />
      <Tabs value={tab} onValueChange={setTab} className="q-settings-page__tabs">
        <TabsList label={t('settings.eyebrow')}>
          {tabs.map(({ id, labelKey }) => (
            <TabsTrigger key={id} value={id}>
              {t(labelKey)}
            </TabsTrigger>
          ))}
        </TabsList>
        <TabsContent value="profile">
          <ProfileTab />
        </TabsContent>
        <TabsContent value="permissions">
          <HelpersTab readyCloud={ready} keyFailure={failure} />
        </TabsContent>
        <TabsContent value="providers">
          <div className="q-settings-page__providers">
            <p className="q-settings-page__note">{t('settings.providersNote')}</p>
            <ProvidersTab />
          </div>
        </TabsContent>
        <TabsContent value="data">
          <DataTab browserAiDialog={BrowserAiExportDialog} />
        </TabsContent>
        <TabsContent value="history">
          <HistoryTab />
        </TabsContent>
      </Tabs>
      <SaveBar />
      <LeaveDialog />
    </div>
  );
}
