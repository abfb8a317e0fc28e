import { useId } from 'react';
import {
  chatInstruction,
  monthlyChatTokenUsage,
  useAiPrefs,
  type ChatScope,
  type CloudConsentMode,
  type PromptPresetId,
} from '../../../ai';
import { fillPlaceholders, formatNumber, QuietTextField, Select, useLanguage } from '../../../ui';
import { useSettingsDraft } from '../draft';
import {
  chatScopeDescription,
  chatScopeOptions,
  consentOptions,
  limitFromField,
  presetDescription,
  presetOptions,
  usedShare,
} from './chat-card-texts';
import { chatCardStrings } from './strings';

/** The chat defaults, edited in the page's draft. */
export function ChatCard() {
  const { prefs } = useAiPrefs();
  const { language } = useLanguage();
  const texts = chatCardStrings.useTable();
  const draft = useSettingsDraft();
  const chat = draft.draftChat;
  const titleId = useId();
  const used = monthlyChatTokenUsage(prefs.requests);
  const share = usedShare(used, chat.monthlyTokenLimit);
  const instruction = chatInstruction(chat);
  const customText = chat.promptPresetId === 'custom' ? chat.customPrompt.trim() : null;
  return (
    <section className="q-chat-card" aria-labelledby={titleId}>
      <header className="q-chat-card__header">
        <div>
          <h2 id={titleId} className="q-chat-card__title">
            {texts.title}
          </h2>
          <p className="q-chat-card__intro">{texts.intro}</p>
        </div>
        <div className="q-chat-card__month">
          <span className="q-chat-card__month-name">{texts.thisMonth}</span>
          <span className="q-chat-card__month-figures">
            {fillPlaceholders(texts.figures, {
              used: formatNumber(language, used),
              limit: formatNumber(language, chat.monthlyTokenLimit),
            })}
          </span>
        </div>
      </header>
      <div
        className="q-chat-card__bar"
        role="progressbar"
        aria-label={texts.thisMonth}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={share}
      >
        <span style={{ width: `${share}%` }} />
      </div>

      <Field label={texts.defaultContext} line={chatScopeDescription(chat.defaultScope, language)}>
        <Select
          label={texts.defaultContext}
          value={chat.defaultScope}
          placeholder={chatScopeDescription(chat.defaultScope, language)}
          options={chatScopeOptions(language)}
          onValueChange={(value) => draft.setChatDefaultScope(value as ChatScope)}
        />
      </Field>

      <Field label={texts.defaultStyle} line={presetDescription(chat.promptPresetId, language)}>
        <Select
          label={texts.defaultStyle}
          value={chat.promptPresetId}
          options={presetOptions(language)}
          onValueChange={(value) => draft.setChatPromptPreset(value as PromptPresetId)}
        />
      </Field>

      <div className="q-chat-card__prompt">
        <p className="q-chat-card__prompt-name">{texts.promptIncluded}</p>
        {/* A preset's instruction goes to the model as written, in English; a custom one is the
            user's own words, in whatever language they wrote it. */}
        <p
          className="q-chat-card__prompt-text"
          lang={instruction === customText ? undefined : 'en'}
        >
          {instruction}
        </p>
      </div>

      {chat.promptPresetId === 'custom' && (
        <Field label={texts.customInstruction}>
          <QuietTextField
            label={texts.customInstruction}
            multiline
            value={chat.customPrompt}
            placeholder={texts.customPlaceholder}
            onChange={draft.setChatCustomPrompt}
          />
        </Field>
      )}

      <Field label={texts.cloudApproval} line={texts.cloudApprovalLine}>
        <Select
          label={texts.cloudApproval}
          value={chat.cloudConsentMode}
          options={consentOptions(language)}
          onValueChange={(value) => draft.setChatCloudConsentMode(value as CloudConsentMode)}
        />
      </Field>

      <Field label={texts.limit} line={texts.limitLine}>
        <QuietTextField
          label={texts.limit}
          numeric
          value={String(chat.monthlyTokenLimit)}
          onChange={(text) => draft.setChatMonthlyTokenLimit(limitFromField(text))}
        />
      </Field>
    </section>
  );
}

function Field({
  label,
  line,
  children,
}: {
  label: string;
  line?: string;
  children: React.ReactNode;
}) {
  return (
    <div className="q-chat-card__field">
      <p className="q-chat-card__label" aria-hidden="true">
        {label}
      </p>
      {children}
      {line && <p className="q-chat-card__line">{line}</p>}
    </div>
  );
}
