import { Link } from '@tanstack/react-router';
import { useSentence } from '../../ui';
import { hasCloudProviderKeyQuick, useAiPrefs, type HelperSettings } from '../prefs';
import { nudgeStatusText, popoverPrivacyText, quietLine } from './nudge-view';
import { nudgeStrings } from './strings';

/** What the nudge status popover says: how Tamsel behaves now, and where to change it. */
export function NudgeStatusPanel({ helper }: { helper: HelperSettings }) {
  const { prefs } = useAiPrefs();
  const { t, language } = nudgeStrings.useText();
  const say = useSentence();
  const english = popoverPrivacyText(helper);
  const privacy = english === null ? null : say(english);
  const noReadyCloud =
    helper.enabled &&
    helper.provider === 'cloud' &&
    !prefs.cloudProviders.some((profile) => hasCloudProviderKeyQuick(profile.id));
  return (
    <div className="q-nudge-status">
      <div>
        <p className="q-nudge-status__title">{t('quietByDefault')}</p>
        <p className="q-nudge-status__line">{quietLine(helper, language)}</p>
      </div>
      <div className="q-nudge-status__row">
        <span>{t('row')}</span>
        <span className="q-nudge-status__value">{nudgeStatusText(helper, language)}</span>
      </div>
      <div className="q-nudge-status__box">
        <p className="q-nudge-status__box-title">{t('howTitle')}</p>
        <p>{t('howText')}</p>
      </div>
      {privacy && (
        <p
          className="q-nudge-status__privacy"
          lang={privacy.lang === language ? undefined : privacy.lang}
        >
          {privacy.text}
        </p>
      )}
      {noReadyCloud && <p className="q-nudge-status__warning">{t('noReadyCloud')}</p>}
      <Link to="/settings" className="q-nudge-status__link">
        {t('manageLink')}
      </Link>
    </div>
  );
}
