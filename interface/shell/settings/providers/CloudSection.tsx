import { Plus } from 'lucide-react';
import { useId, useState, type ReactNode } from 'react';
import {
  isUsableCloudProfile,
  removeCloudProviderKey,
  testConnection,
  useAiPrefs,
  type CloudProviderProfile,
  type ConnectionTestResult,
} from '../../../ai';
import { GlossaryPopover } from '../../../ai/glossary';
import { errorText } from '../../../foundation';
import { CloudForm } from './CloudForm';
import { cloudLineDetail, keyMissingResult } from './provider-line';
import { ProviderLine } from './ProviderLine';
import { SectionHeader } from './SectionHeader';
import { Sentence, useLanguage } from '../../../ui';
import { providerStrings } from './strings';
import type { TestResults } from './test-results';
import { useKeyPresence } from './use-key-presence';

function CloudDetail({ profile, present }: { profile: CloudProviderProfile; present: boolean }) {
  const { language } = useLanguage();
  const detail = cloudLineDetail(profile, present, language);
  return (
    <>
      {detail.vendor}
      <span className="q-provider-line__mask">{detail.mask}</span>
      {detail.rest}
    </>
  );
}

/** Cloud profiles that use the user's own account; their keys live in the key store. */
export function CloudSection({ results }: { results: TestResults }) {
  const store = useAiPrefs();
  const texts = providerStrings.useTable();
  const headingId = useId();
  const profiles = store.prefs.cloudProviders;
  const keys = useKeyPresence(profiles);
  const [adding, setAdding] = useState(false);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [keyFailure, setKeyFailure] = useState('');

  const saved = (profile: CloudProviderProfile, result: ConnectionTestResult) => {
    results.keep(profile.id, result);
    setAdding(false);
    setEditingId(null);
  };

  const testLine = async (profile: CloudProviderProfile) => {
    if (!keys.present(profile.id)) {
      results.keep(profile.id, keyMissingResult(profile));
      return;
    }
    results.start(profile.id);
    const result = await testConnection({
      kind: 'cloud',
      entry: isUsableCloudProfile(profile) ? profile : null,
    });
    results.keep(profile.id, result);
  };

  const remove = (profile: CloudProviderProfile) => {
    if (editingId === profile.id) setEditingId(null);
    results.forget(profile.id);
    setKeyFailure('');
    // The profile goes at once; the key store is not waited for, but a failure is shown.
    removeCloudProviderKey(profile.id).catch((reason: unknown) => setKeyFailure(errorText(reason)));
    store.removeCloudProvider(profile.id);
  };

  const form = (profile: CloudProviderProfile | null, close: () => void): ReactNode => (
    <CloudForm
      key={profile?.id ?? 'new'}
      profile={profile}
      onClose={close}
      onSaved={saved}
      onKeyHandled={keys.refresh}
    />
  );

  const failure = keyFailure || keys.failure;
  return (
    <section className="q-providers__section" aria-labelledby={headingId}>
      <SectionHeader kind="cloud" title={texts.cloudTitle} id={headingId} />
      <p className="q-providers__intro">{texts.cloudIntro}</p>
      {profiles.length === 0 && !adding && <p className="q-providers__empty">{texts.cloudEmpty}</p>}
      {profiles.length > 0 && (
        <ul className="q-providers__list">
          {profiles.map((profile) =>
            profile.id === editingId ? (
              <li key={profile.id} className="q-providers__editing">
                {form(profile, () => setEditingId(null))}
              </li>
            ) : (
              <ProviderLine
                key={profile.id}
                label={profile.label}
                detail={<CloudDetail profile={profile} present={keys.present(profile.id)} />}
                result={results.of(profile.id)}
                testing={results.testing(profile.id)}
                onTest={() => void testLine(profile)}
                onEdit={() => setEditingId(profile.id)}
                onRemove={() => remove(profile)}
              />
            ),
          )}
        </ul>
      )}
      {failure && (
        <p className="q-providers__error" role="alert">
          <Sentence text={failure} />
        </p>
      )}
      {adding && form(null, () => setAdding(false))}
      {/* What a key is stays at hand while one is being added, when it helps most. */}
      <div className="q-providers__add-row">
        {!adding && (
          <button
            type="button"
            className="q-button q-button--quiet q-providers__add"
            onClick={() => setAdding(true)}
          >
            <Plus size={14} aria-hidden="true" />
            {texts.addCloud}
          </button>
        )}
        <GlossaryPopover topics="key" />
      </div>
    </section>
  );
}
