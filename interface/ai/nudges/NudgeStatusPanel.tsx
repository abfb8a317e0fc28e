import { Link } from '@tanstack/react-router';
import { hasCloudProviderKeyQuick, useAiPrefs, type HelperSettings } from '../prefs';
import { nudgeTexts } from './nudge-texts';
import { nudgeStatusText, popoverPrivacyText, quietLine } from './nudge-view';

/** What the nudge status popover says: how Tamsel behaves now, and where to change it. */
export function NudgeStatusPanel({ helper }: { helper: HelperSettings }) {
  const { prefs } = useAiPrefs();
  const privacy = popoverPrivacyText(helper);
  const noReadyCloud =
    helper.enabled &&
    helper.provider === 'cloud' &&
    !prefs.cloudProviders.some((profile) => hasCloudProviderKeyQuick(profile.id));
  return (
    <div className="q-nudge-status">
      <div>
        <p className="q-nudge-status__title">{nudgeTexts.quietByDefault}</p>
        <p className="q-nudge-status__line">{quietLine(helper)}</p>
      </div>
      <div className="q-nudge-status__row">
        <span>Reflection Nudges</span>
        <span className="q-nudge-status__value">{nudgeStatusText(helper)}</span>
      </div>
      <div className="q-nudge-status__box">
        <p className="q-nudge-status__box-title">{nudgeTexts.howTitle}</p>
        <p>{nudgeTexts.howText}</p>
      </div>
      {privacy && <p className="q-nudge-status__privacy">{privacy}</p>}
      {noReadyCloud && <p className="q-nudge-status__warning">{nudgeTexts.noReadyCloud}</p>}
      <Link to="/settings" className="q-nudge-status__link">
        {nudgeTexts.manageLink}
      </Link>
    </div>
  );
}
