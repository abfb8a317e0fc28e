import type { ComponentType } from 'react';
import { BrowserAiExportDialog } from '../../ai';
import { useT } from '../../ui';
import { ScreenFrame } from '../frame/ScreenFrame';
import { DataTab } from './data/DataTab';
import { ProfileTab } from './profile/ProfileTab';
import { ProvidersTab } from './providers';
import './settings-sections.css';

interface SettingsSection {
  id: string;
  /** String table key of the section's name (the tab's name on the settings page). */
  labelKey: string;
  Component: ComponentType;
}

/** The providers' note, then the Providers tab, as the settings page shows them. */
function ProvidersSection() {
  const t = useT();
  return (
    <>
      <p className="q-settings__note">{t('settings.providersNote')}</p>
      <ProvidersTab />
    </>
  );
}

/** The Data tab, with the browser-AI export dialog behind its Markdown card. */
function DataSection() {
  return <DataTab browserAiDialog={BrowserAiExportDialog} />;
}

/** The settings that exist so far, in the order of the settings page's tabs. */
const sections: readonly SettingsSection[] = [
  { id: 'profile', labelKey: 'settings.tabs.profile', Component: ProfileTab },
  { id: 'providers', labelKey: 'settings.tabs.providers', Component: ProvidersSection },
  { id: 'data', labelKey: 'settings.tabs.data', Component: DataSection },
];

/** The settings route: each section one after the other, until the page gets its tabs. */
export function SettingsSections() {
  const t = useT();
  return (
    <ScreenFrame>
      <div className="q-settings">
        <header className="q-settings__header">
          <p className="q-eyebrow">{t('settings.eyebrow')}</p>
          <h1 className="q-display q-settings__title">{t('settings.title')}</h1>
        </header>
        {sections.map(({ id, labelKey, Component }) => (
          <section key={id} className="q-settings__section" aria-label={t(labelKey)}>
            <p className="q-settings__section-name" aria-hidden="true">
              {t(labelKey)}
            </p>
            <Component />
          </section>
        ))}
      </div>
    </ScreenFrame>
  );
}
