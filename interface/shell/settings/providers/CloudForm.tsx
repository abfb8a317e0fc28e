import { useId, useState } from 'react';
import {
  cloudVendors,
  removeCloudProviderKey,
  saveCloudProviderKey,
  testConnection,
  useAiPrefs,
  vendorCatalog,
  type CloudProviderProfile,
  type ConnectionTestResult,
} from '../../../ai';
import { fillPlaceholders, QuietTextField, Sentence, useFocusInPlace } from '../../../ui';
import {
  canSaveCloud,
  chooseModel,
  chooseVendor,
  cloudFormAtOpening,
  customCloudModelValue,
  type CloudFormState,
} from './cloud-form';
import { FormFooter } from './FormFooter';
import { testAndSaveCloud } from './save-profile';
import { providerStrings } from './strings';

interface CloudFormProps {
  /** The profile being edited; null for a new one. */
  profile: CloudProviderProfile | null;
  onClose(): void;
  /** After a passing "Test and save": the stored profile and its test. */
  onSaved(profile: CloudProviderProfile, result: ConnectionTestResult): void;
  /** A key went to the key store (whatever the test said): its presence may have changed. */
  onKeyHandled(profileId: string): void;
}

/**
 * Adds or edits a cloud profile. A typed key lives only in this form until it goes to the key
 * store; it is never stored in the preferences or read back into the form.
 */
export function CloudForm({ profile, onClose, onSaved, onKeyHandled }: CloudFormProps) {
  // The form takes the focus where it opens and gives it back when it closes.
  const formRoot = useFocusInPlace<HTMLDivElement>();
  const store = useAiPrefs();
  const texts = providerStrings.useTable();
  const formId = useId();
  const [form, setForm] = useState<CloudFormState>(() => cloudFormAtOpening(profile));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [result, setResult] = useState<ConnectionTestResult | null>(null);
  const catalog = vendorCatalog(form.vendor);
  const chosen = catalog.find((model) => model.id === form.choice);

  const save = async () => {
    if (busy) return;
    setBusy(true);
    setError('');
    // The typed key goes to the key store once; the page forgets it from here on.
    setForm((current) => ({ ...current, key: '' }));
    try {
      const outcome = await testAndSaveCloud(form, profile, {
        addCloudProvider: store.addCloudProvider,
        updateCloudProvider: store.updateCloudProvider,
        removeCloudProvider: store.removeCloudProvider,
        saveKey: async (profileId, key) => {
          await saveCloudProviderKey(profileId, key);
          onKeyHandled(profileId);
        },
        forgetKey: async (profileId) => {
          await removeCloudProviderKey(profileId);
          onKeyHandled(profileId);
        },
        test: testConnection,
      });
      if (outcome.status === 'error') {
        setError(outcome.message);
        setResult(null);
      } else {
        setResult(outcome.result);
        if (outcome.status === 'saved') {
          onSaved(outcome.profile, outcome.result);
        }
      }
    } finally {
      setBusy(false);
    }
  };

  return (
    <div
      ref={formRoot}
      className="q-provider-form"
      role="group"
      aria-label={profile ? profile.label : texts.addCloud}
    >
      <div className="q-provider-form__vendors" role="group" aria-label={texts.vendorLabel}>
        {cloudVendors.map((vendor) => (
          <button
            key={vendor.id}
            type="button"
            className={`q-vendor-chip${vendor.id === form.vendor ? ' is-selected' : ''}`}
            aria-pressed={vendor.id === form.vendor}
            onClick={() => {
              setForm((current) => chooseVendor(current, vendor.id));
              setResult(null);
            }}
          >
            {vendor.label}
          </button>
        ))}
      </div>
      <div className="q-provider-form__field">
        <label className="q-provider-form__label" htmlFor={`${formId}-model`}>
          {texts.cloudModelLabel}
        </label>
        <select
          id={`${formId}-model`}
          aria-describedby={`${formId}-model-hint`}
          className="q-native-select"
          value={form.choice}
          onChange={(event) => setForm((current) => chooseModel(current, event.target.value))}
        >
          <option value="" disabled hidden>
            {texts.chooseModel}
          </option>
          {catalog.map((model) => (
            <option key={model.id} value={model.id}>
              {model.label}
            </option>
          ))}
          <hr />
          <option value={customCloudModelValue}>{texts.customCloud}</option>
        </select>
        <span className="q-provider-form__hint" id={`${formId}-model-hint`}>
          {chosen ? (
            <>
              {/* The catalog describes its models in English; the tables know each wording. */}
              <code>{chosen.id}</code> · <Sentence text={chosen.description} />
            </>
          ) : (
            texts.customCloudHint
          )}
        </span>
      </div>
      <QuietTextField
        secret
        value={form.key}
        onChange={(key) => setForm((current) => ({ ...current, key }))}
        label={texts.keyLabel}
        placeholder={profile ? texts.keyPlaceholderEdit : texts.keyPlaceholderNew}
        maxLength={4096}
      />
      {form.choice === customCloudModelValue && (
        <QuietTextField
          value={form.customModel}
          onChange={(customModel) => setForm((current) => ({ ...current, customModel }))}
          label={texts.customCloudLabel}
          placeholder={fillPlaceholders(texts.customCloudPlaceholder, {
            model: catalog[0]?.id ?? '',
          })}
          maxLength={200}
        />
      )}
      <QuietTextField
        value={form.nickname}
        onChange={(nickname) => setForm((current) => ({ ...current, nickname }))}
        label={texts.cloudNicknameLabel}
        placeholder={texts.cloudNicknamePlaceholder}
        maxLength={80}
      />
      {error && (
        <p className="q-providers__error" role="alert">
          <Sentence text={error} />
        </p>
      )}
      {result && (
        <p className={`q-provider-form__result ${result.ok ? 'is-ok' : 'is-failed'}`} role="status">
          <Sentence text={result.message} />
        </p>
      )}
      <FormFooter
        busy={busy}
        canSave={canSaveCloud(form, profile !== null, busy)}
        onCancel={onClose}
        onSave={() => void save()}
      />
    </div>
  );
}
