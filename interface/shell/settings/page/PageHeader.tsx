import { Globe, Moon, Sun } from 'lucide-react';
import { Tooltip, useLanguage, type Language } from '../../../ui';
import { useSettingsDraft } from '../draft';
import { settingsPageStrings } from './strings';

const languages: readonly { code: Language; key: string }[] = [
  { code: 'en', key: 'language.english' },
  { code: 'es', key: 'language.spanish' },
];

/** Switches the interface language at once; it is not part of the page's draft. */
export function LanguageSwitcher() {
  const { language, setLanguage, t } = useLanguage();
  return (
    <div className="q-settings-page__language" role="group" aria-label={t('language.label')}>
      <Globe size={15} strokeWidth={1.75} aria-hidden="true" />
      {languages.map(({ code, key }) => (
        <button
          key={code}
          type="button"
          aria-pressed={language === code}
          className="q-settings-page__language-button"
          onClick={() => setLanguage(code)}
        >
          {t(key)}
        </button>
      ))}
    </div>
  );
}

/** Shows and changes the draft theme: the page changes colour only on apply. */
export function PageThemeToggle() {
  const { draftTheme, setDraftTheme } = useSettingsDraft();
  const { t } = useLanguage();
  const texts = settingsPageStrings.useTable();
  const dark = draftTheme === 'dark';
  const name = t(dark ? 'sidebar.switchToLight' : 'sidebar.switchToDark');
  return (
    <Tooltip content={name} side="bottom">
      <button
        type="button"
        className="q-settings-page__theme"
        aria-label={name}
        onClick={() => setDraftTheme(dark ? 'light' : 'dark')}
      >
        {dark ? (
          <Moon size={15} strokeWidth={1.75} aria-hidden="true" />
        ) : (
          <Sun size={15} strokeWidth={1.75} aria-hidden="true" />
        )}
        {dark ? texts.dark : texts.light}
      </button>
    </Tooltip>
  );
}

export function PageHeader() {
  const { t } = useLanguage();
  return (
    <header className="q-settings-page__header">
      <div className="q-settings-page__header-row">
        <p className="q-eyebrow">{t('settings.eyebrow')}</p>
        <div className="q-settings-page__header-tools">
          <LanguageSwitcher />
          <PageThemeToggle />
        </div>
      </div>
      <h1 className="q-display q-settings-page__title">{t('settings.title')}</h1>
      <p className="q-settings-page__subtitle">{t('settings.subtitle')}</p>
      <p className="q-settings-page__helper">{t('language.helper')}</p>
    </header>
  );
}
