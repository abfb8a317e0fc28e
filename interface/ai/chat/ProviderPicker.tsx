import { Link } from '@tanstack/react-router';
import { useEffect, useState } from 'react';
import { GlossaryPopover } from '../glossary';
import {
  hasCloudProviderKey,
  hasCloudProviderKeyQuick,
  isUsableCloudProfile,
  vendorLabel,
  type AiPrefs,
  type ChatProviderPick,
} from '../prefs';
import { chatStrings } from './strings';

interface ProviderPickerProps {
  prefs: AiPrefs;
  onPick(pick: ChatProviderPick): void;
  hasKey?: (profileId: string) => Promise<boolean>;
}

/** Which cloud profiles have a saved key: the quick answer first, then the host's. */
function useKeyPresence(
  prefs: AiPrefs,
  hasKey: (profileId: string) => Promise<boolean> = hasCloudProviderKey,
) {
  const [presence, setPresence] = useState<Record<string, boolean>>({});
  useEffect(() => {
    let live = true;
    for (const profile of prefs.cloudProviders) {
      hasKey(profile.id).then(
        (present) => {
          if (live) setPresence((known) => ({ ...known, [profile.id]: present }));
        },
        (reason: unknown) => {
          console.warn('Quenby could not ask the key store about a cloud profile.', reason);
        },
      );
    }
    return () => {
      live = false;
    };
  }, [prefs.cloudProviders, hasKey]);
  return (id: string) => presence[id] ?? hasCloudProviderKeyQuick(id);
}

/** The local and cloud profiles to chat with, and what is ready. */
export function ProviderPicker({ prefs, onPick, hasKey }: ProviderPickerProps) {
  const text = chatStrings.useText();
  const keyed = useKeyPresence(prefs, hasKey);
  const localReady = prefs.localProviders.length > 0;
  const cloudReady = prefs.cloudProviders.some(
    (profile) => isUsableCloudProfile(profile) && keyed(profile.id),
  );
  return (
    <div className="q-chat-providers">
      <section aria-label={text.t('local')}>
        <h3>{text.t('local')}</h3>
        {prefs.localProviders.length === 0 && <p className="q-chat-muted">{text.t('noLocal')}</p>}
        {prefs.localProviders.map((profile) => (
          <button
            key={profile.id}
            type="button"
            className="q-chat-provider"
            onClick={() => onPick({ kind: 'local', id: profile.id })}
          >
            <strong>{profile.label}</strong>
            <span>{`Ollama · ${profile.model || 'llama3'}`}</span>
          </button>
        ))}
      </section>
      <section aria-label={text.t('cloud')}>
        <h3>{text.t('cloud')}</h3>
        {prefs.cloudProviders.length === 0 && <p className="q-chat-muted">{text.t('noCloud')}</p>}
        {prefs.cloudProviders.map((profile) => {
          const missing = !keyed(profile.id);
          return (
            <button
              key={profile.id}
              type="button"
              className="q-chat-provider"
              disabled={missing || !isUsableCloudProfile(profile)}
              onClick={() => onPick({ kind: 'cloud', id: profile.id })}
            >
              <strong>{profile.label}</strong>
              <span>
                {`${vendorLabel(profile.vendor)} · ${profile.model || text.t('providerDefault')}`}
                {missing ? text.t('keyMissing') : ''}
              </span>
            </button>
          );
        })}
      </section>
      <div className="q-chat-providers__help">
        <GlossaryPopover topics="local" />
        <GlossaryPopover topics="cloud" />
      </div>
      <ReadinessLine localReady={localReady} cloudReady={cloudReady} />
    </div>
  );
}

function ReadinessLine({ localReady, cloudReady }: { localReady: boolean; cloudReady: boolean }) {
  const text = chatStrings.useText();
  if (localReady && cloudReady) return null;
  if (!localReady && !cloudReady) {
    return (
      <p className="q-chat-muted">
        {text.t('nothingReady')} <Link to="/settings">{text.t('setUpLink')}</Link>.
      </p>
    );
  }
  return (
    <p className="q-chat-muted">
      {`${text.t(localReady ? 'onlyLocalReady' : 'onlyCloudReady')} `}
      <Link to="/settings">{text.t('addOtherLink')}</Link>.
    </p>
  );
}
