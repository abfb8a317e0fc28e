import { Plus } from 'lucide-react';
import { useCallback, useId, useState } from 'react';
import {
  checkLocalModelService,
  testConnection,
  useAiPrefs,
  type ConnectionTestResult,
  type LocalProviderProfile,
  type OllamaStatus,
} from '../../../ai';
import { currentBridge, errorText } from '../../../foundation';
import { LocalForm } from './LocalForm';
import { localLineDetail } from './provider-line';
import { ProviderLine } from './ProviderLine';
import { SectionHeader } from './SectionHeader';
import { ollamaDownloadUrl, setupTexts } from './setup-texts';
import { providerStrings } from './strings';
import type { TestResults } from './test-results';

/** Opens the Ollama download page in the system browser (a new window outside the desktop app). */
async function openDownloadPage(): Promise<void> {
  const system = currentBridge()?.system;
  if (system?.openExternalUrl) {
    await system.openExternalUrl(ollamaDownloadUrl);
    return;
  }
  window.open(ollamaDownloadUrl, '_blank', 'noopener,noreferrer');
}

/** Local profiles served by Ollama on this computer. */
export function LocalSection({ results }: { results: TestResults }) {
  const store = useAiPrefs();
  const texts = providerStrings.useTable();
  const headingId = useId();
  const profiles = store.prefs.localProviders;
  const [adding, setAdding] = useState(false);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [status, setStatus] = useState<OllamaStatus | null>(null);
  const [checking, setChecking] = useState(false);
  const [installError, setInstallError] = useState('');

  const check = useCallback(async () => {
    setChecking(true);
    try {
      setStatus(await checkLocalModelService());
    } catch (reason) {
      console.warn('The Ollama check failed:', errorText(reason));
      setStatus({ reachable: false, models: [], message: setupTexts.checkFailed });
    } finally {
      setChecking(false);
    }
  }, []);

  // A form that opens while nothing is known about Ollama checks once by itself.
  const openForm = (open: () => void) => {
    open();
    if (status === null && !checking) void check();
  };

  const install = () => {
    setInstallError('');
    openDownloadPage().catch((reason: unknown) => setInstallError(errorText(reason)));
  };

  const saved = (profile: LocalProviderProfile, result: ConnectionTestResult) => {
    results.keep(profile.id, result);
    setAdding(false);
    setEditingId(null);
  };

  const testLine = async (profile: LocalProviderProfile) => {
    results.start(profile.id);
    results.keep(profile.id, await testConnection({ kind: 'local', entry: profile }));
  };

  const form = (profile: LocalProviderProfile | null, close: () => void) => (
    <LocalForm
      key={profile?.id ?? 'new'}
      profile={profile}
      status={status}
      checking={checking}
      installError={installError}
      onCheck={() => void check()}
      onInstall={install}
      onClose={close}
      onSaved={saved}
    />
  );

  return (
    <section className="q-providers__section" aria-labelledby={headingId}>
      <SectionHeader kind="local" title={texts.localTitle} id={headingId} />
      <p className="q-providers__intro">{texts.localIntro}</p>
      {profiles.length === 0 && !adding && <p className="q-providers__empty">{texts.localEmpty}</p>}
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
                detail={localLineDetail(profile)}
                result={results.of(profile.id)}
                testing={results.testing(profile.id)}
                onTest={() => void testLine(profile)}
                onEdit={() => openForm(() => setEditingId(profile.id))}
                onRemove={() => {
                  if (editingId === profile.id) setEditingId(null);
                  results.forget(profile.id);
                  store.removeLocalProvider(profile.id);
                }}
              />
            ),
          )}
        </ul>
      )}
      {adding ? (
        form(null, () => setAdding(false))
      ) : (
        <button
          type="button"
          className="q-button q-button--quiet q-providers__add"
          onClick={() => openForm(() => setAdding(true))}
        >
          <Plus size={14} aria-hidden="true" />
          {texts.addLocal}
        </button>
      )}
    </section>
  );
}
