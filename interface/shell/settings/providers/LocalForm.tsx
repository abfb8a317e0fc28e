import { useId, useState } from 'react';
import {
  pullLocalModel,
  testConnection,
  useAiPrefs,
  type ConnectionTestResult,
  type LocalProviderProfile,
  type OllamaStatus,
} from '../../../ai';
import { errorText } from '../../../foundation';
import {
  fillPlaceholders,
  QuietTextField,
  Sentence,
  useFocusInPlace,
  useLanguage,
} from '../../../ui';
import { FormFooter } from './FormFooter';
import {
  currentLocalModel,
  customLocalModelValue,
  defaultLocalModel,
  isCustomModel,
  localFormAtOpening,
  localPickerGroups,
  localPickerHint,
  localPickerValue,
} from './local-models';
import { OllamaSetupPanel, type DownloadState } from './OllamaSetupPanel';
import { testAndSaveLocal } from './save-profile';
import { setupTexts } from './setup-texts';
import { providerStrings } from './strings';

interface LocalFormProps {
  /** The profile being edited; null for a new one. */
  profile: LocalProviderProfile | null;
  status: OllamaStatus | null;
  checking: boolean;
  installError: string;
  onCheck(): void;
  onInstall(): void;
  onClose(): void;
  /** After a passing "Test and save": the stored profile and its test. */
  onSaved(profile: LocalProviderProfile, result: ConnectionTestResult): void;
}

const noDownload: DownloadState = { startedAt: null, message: '', error: '' };

/** Adds or edits a local (Ollama) profile; saved only after a passing connection check. */
export function LocalForm({
  profile,
  status,
  checking,
  installError,
  onCheck,
  onInstall,
  onClose,
  onSaved,
}: LocalFormProps) {
  // The form takes the focus where it opens and gives it back when it closes.
  const formRoot = useFocusInPlace<HTMLDivElement>();
  const store = useAiPrefs();
  const { language } = useLanguage();
  const texts = providerStrings.useTable();
  const formId = useId();
  const [opening] = useState(() => localFormAtOpening(profile));
  const [model, setModel] = useState(opening.model);
  const [customMode, setCustomMode] = useState(opening.customMode);
  const [nickname, setNickname] = useState(opening.nickname);
  const [download, setDownload] = useState<DownloadState>(noDownload);
  const [result, setResult] = useState<ConnectionTestResult | null>(null);
  const [testing, setTesting] = useState(false);

  const installed = status?.models ?? [];
  const groups = localPickerGroups(installed, language);
  const pickerValue = localPickerValue(model, customMode, installed);
  const showName = isCustomModel(model, customMode, installed);

  const clearMessages = () => {
    setDownload((current) => ({ ...current, message: '', error: '' }));
    setResult(null);
  };

  const choose = (value: string) => {
    if (value === customLocalModelValue) {
      setCustomMode(true);
      return;
    }
    setCustomMode(false);
    setModel(value);
    clearMessages();
  };

  const typeModel = (value: string) => {
    setModel(value);
    setCustomMode(true);
    clearMessages();
  };

  const startDownload = async () => {
    const name = currentLocalModel(model);
    setDownload({
      startedAt: Date.now(),
      // Kept in English like the service's own sentences; the panel shows it in the language.
      message: fillPlaceholders(setupTexts.downloadStarted, { model: name }),
      error: '',
    });
    setResult(null);
    try {
      const pulled = await pullLocalModel(name);
      setDownload({ startedAt: null, message: pulled.message, error: '' });
      onCheck();
    } catch (reason) {
      setDownload({ startedAt: null, message: '', error: errorText(reason) });
    }
  };

  const save = async () => {
    if (testing) return;
    setTesting(true);
    setResult(null);
    try {
      const outcome = await testAndSaveLocal({ model, nickname }, profile, {
        addLocalProvider: store.addLocalProvider,
        updateLocalProvider: store.updateLocalProvider,
        test: testConnection,
      });
      setResult(outcome.result);
      if (outcome.saved) onSaved(outcome.saved, outcome.result);
    } finally {
      setTesting(false);
    }
  };

  return (
    <div
      ref={formRoot}
      className="q-provider-form"
      role="group"
      aria-label={profile ? profile.label : texts.addLocal}
    >
      <div className="q-provider-form__info">
        <p className="q-provider-form__info-title">{texts.ollamaBoxTitle}</p>
        <p>{texts.ollamaBoxText}</p>
      </div>
      <div className="q-provider-form__field">
        <label className="q-provider-form__label" htmlFor={`${formId}-model`}>
          {texts.modelLabel}
        </label>
        <select
          id={`${formId}-model`}
          aria-describedby={`${formId}-model-hint`}
          className="q-native-select"
          value={pickerValue}
          onChange={(event) => choose(event.target.value)}
        >
          {groups.installed.length > 0 && (
            <optgroup label={texts.installedGroup}>
              {groups.installed.map((option) => (
                <option key={option.value} value={option.value}>
                  {option.label}
                </option>
              ))}
            </optgroup>
          )}
          {groups.recommended.length > 0 && (
            <optgroup label={texts.recommendedGroup}>
              {groups.recommended.map((option) => (
                <option key={option.value} value={option.value}>
                  {option.label}
                </option>
              ))}
            </optgroup>
          )}
          <option value={customLocalModelValue}>{texts.customLocal}</option>
        </select>
        <span className="q-provider-form__hint" id={`${formId}-model-hint`}>
          {localPickerHint(pickerValue, installed, language)}
        </span>
      </div>
      {showName && (
        <QuietTextField
          value={model}
          onChange={typeModel}
          label={texts.modelNameLabel}
          placeholder={fillPlaceholders(texts.modelNamePlaceholder, { model: defaultLocalModel })}
          maxLength={200}
        />
      )}
      <OllamaSetupPanel
        model={currentLocalModel(model)}
        status={status}
        checking={checking}
        download={download}
        installError={installError}
        onInstall={onInstall}
        onCheck={onCheck}
        onDownload={() => void startDownload()}
      />
      <QuietTextField
        value={nickname}
        onChange={setNickname}
        label={texts.localNicknameLabel}
        placeholder={texts.localNicknamePlaceholder}
        maxLength={80}
      />
      <p className="q-provider-form__note">{texts.localNote}</p>
      {result && (
        <p className={`q-provider-form__result ${result.ok ? 'is-ok' : 'is-failed'}`} role="status">
          <Sentence text={result.message} />
        </p>
      )}
      <FormFooter busy={testing} canSave={!testing} onCancel={onClose} onSave={() => void save()} />
    </div>
  );
}
