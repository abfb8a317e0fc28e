import { Link } from '@tanstack/react-router';
import { ChevronDown } from 'lucide-react';
import { useId, useState } from 'react';
import {
  nudgePrivacyText,
  type CloudProviderProfile,
  type HelperId,
  type HelperSettings,
  type LocalProviderProfile,
  type NudgeScope,
  type NudgeTrigger,
  type ProviderKind,
} from '../../../ai';
import { SegmentedControl, Select, Switch, useSentence } from '../../../ui';
import { helperStrings } from './strings';
import './helper-row.css';

export interface HelperRowProps {
  helperId: HelperId;
  label: string;
  description: string;
  settings: HelperSettings;
  /** Whether some cloud profile has its key saved; "Cloud" cannot be chosen without one. */
  cloudReady: boolean;
  localProfiles: readonly LocalProviderProfile[];
  /** The cloud profiles on offer: only the ready ones. */
  cloudProfiles: readonly CloudProviderProfile[];
  onEnabledChange(enabled: boolean): void;
  onProviderChange(kind: ProviderKind): void;
  /** Given: the row lets the user pick the profile. */
  onProviderIdChange?(providerId: string): void;
  /** Given: the row offers the nudge depth. */
  onScopeChange?(scope: NudgeScope): void;
  /** Given: the row offers when nudges run. */
  onTriggerChange?(trigger: NudgeTrigger): void;
}

/** The card of one AI helper: on or off, where it runs, and what it sends. */
export function HelperRow({
  helperId,
  label,
  description,
  settings,
  cloudReady,
  localProfiles,
  cloudProfiles,
  onEnabledChange,
  onProviderChange,
  onProviderIdChange,
  onScopeChange,
  onTriggerChange,
}: HelperRowProps) {
  const say = useSentence();
  const texts = helperStrings.useTable();
  const titleId = useId();
  const on = settings.enabled;
  const cloud = settings.provider === 'cloud';
  const nudges = helperId === 'nudges';
  return (
    <section className="q-helper-row" aria-labelledby={titleId}>
      <div className="q-helper-row__head">
        <div className="q-helper-row__name">
          <h2 id={titleId} className="q-helper-row__label">
            {say(label).text}
          </h2>
          <p className="q-helper-row__description">{say(description).text}</p>
        </div>
        <div className="q-helper-row__controls">
          {on && (
            <SegmentedControl<ProviderKind>
              label={texts.providerKind}
              value={settings.provider}
              onValueChange={onProviderChange}
              options={[
                { value: 'local', label: texts.local },
                {
                  value: 'cloud',
                  label: texts.cloud,
                  disabled: !cloudReady,
                  hint: cloudReady ? undefined : texts.cloudNotReady,
                },
              ]}
            />
          )}
          <Switch checked={on} onCheckedChange={onEnabledChange} label={say(label).text} />
        </div>
      </div>

      {on && onProviderIdChange && (
        <ProviderPicker
          kind={settings.provider}
          providerId={settings.providerId}
          profiles={cloud ? cloudProfiles : localProfiles}
          onChange={onProviderIdChange}
        />
      )}

      {nudges && on && onTriggerChange && (
        <div className="q-helper-row__group">
          <p className="q-helper-row__box">
            {texts.nudgesIntro}
            {cloud && texts.nudgesIntroCloud}
          </p>
          <div className="q-helper-row__setting">
            <span className="q-helper-row__setting-name">{texts.whenNudgesRun}</span>
            <SegmentedControl<NudgeTrigger>
              label={texts.whenNudgesRun}
              value={settings.trigger}
              onValueChange={onTriggerChange}
              options={[
                { value: 'manual', label: texts.triggers.manual },
                { value: 'auto', label: texts.triggers.auto },
              ]}
            />
          </div>
          <p className="q-helper-row__line">
            {settings.trigger === 'manual' ? (
              texts.manualLine
            ) : (
              <>
                {texts.autoLine}
                {cloud && (
                  <>
                    {' '}
                    <strong>{texts.autoCloud}</strong>
                  </>
                )}
              </>
            )}
          </p>
        </div>
      )}

      {nudges && on && onScopeChange && (
        <div className="q-helper-row__group">
          <div className="q-helper-row__setting">
            <span className="q-helper-row__setting-name">{texts.nudgeDepth}</span>
            <SegmentedControl<NudgeScope>
              label={texts.nudgeDepth}
              value={settings.scope}
              onValueChange={onScopeChange}
              options={[
                { value: 'themes', label: texts.scopes.themes },
                { value: 'excerpts', label: texts.scopes.excerpts },
              ]}
            />
          </div>
          <p className="q-helper-row__line">
            <DepthLine scope={settings.scope} cloud={cloud} />
          </p>
        </div>
      )}

      <PrivacyToggle text={say(nudgePrivacyText(settings.scope, settings.provider)).text} />
    </section>
  );
}

function DepthLine({ scope, cloud }: { scope: NudgeScope; cloud: boolean }) {
  const texts = helperStrings.useTable();
  if (scope === 'themes') {
    if (cloud) return <>{texts.themesCloud}</>;
    return (
      <>
        {texts.themesLocal} <em>"{texts.themesLocalExample}"</em>
      </>
    );
  }
  return (
    <>
      {texts.excerpts}
      {cloud && (
        <>
          {' '}
          <strong>{texts.excerptsCloud}</strong>
        </>
      )}
    </>
  );
}

function ProviderPicker({
  kind,
  providerId,
  profiles,
  onChange,
}: {
  kind: ProviderKind;
  providerId: string | undefined;
  profiles: readonly (LocalProviderProfile | CloudProviderProfile)[];
  onChange(providerId: string): void;
}) {
  const texts = helperStrings.useTable();
  const chosen = profiles.find((profile) => profile.id === providerId) ?? profiles[0];
  return (
    <div className="q-helper-row__setting">
      <span className="q-helper-row__setting-name">{texts.whichProvider}</span>
      {chosen ? (
        <div className="q-helper-row__picker">
          <Select
            label={texts.whichProvider}
            value={chosen.id}
            onValueChange={onChange}
            options={profiles.map((profile) => ({ value: profile.id, label: profile.label }))}
          />
        </div>
      ) : (
        <Link to="/settings" className="q-helper-row__add">
          {texts.addProvider[kind]}
        </Link>
      )}
    </div>
  );
}

function PrivacyToggle({ text }: { text: string }) {
  const texts = helperStrings.useTable();
  const [open, setOpen] = useState(false);
  const panelId = useId();
  return (
    <div className="q-helper-row__privacy">
      <button
        type="button"
        className="q-helper-row__privacy-toggle"
        aria-expanded={open}
        aria-controls={panelId}
        onClick={() => setOpen((was) => !was)}
      >
        {texts.whatIsSent}
        <ChevronDown
          size={14}
          strokeWidth={1.75}
          aria-hidden="true"
          className={`q-helper-row__chevron${open ? ' is-open' : ''}`}
        />
      </button>
      {open && (
        <p id={panelId} className="q-helper-row__privacy-text">
          {text}
        </p>
      )}
    </div>
  );
}
