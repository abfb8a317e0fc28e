import { useState } from 'react';
import { chatStyles, defaultChatStyle, type ChatStyle } from './chat-styles';
import { chatStrings } from './strings';

interface StyleChooserProps {
  providerLabel: string;
  onBack(): void;
  onStart(label: string, instruction: string): void;
}

/** How Tamsel should show up in the chat about to start. */
export function StyleChooser({ providerLabel, onBack, onStart }: StyleChooserProps) {
  const text = chatStrings.useText();
  const [style, setStyle] = useState<ChatStyle>(defaultChatStyle);
  const [prompt, setPrompt] = useState(defaultChatStyle.instruction);
  return (
    <section className="q-chat-style" aria-label={text.t('styleTitle')}>
      <img className="q-chat-picture" src="/tamsel.png" alt="" draggable={false} />
      <h2>{text.t('styleTitle')}</h2>
      <p className="q-chat-muted">{text.t('styleText')}</p>
      <span className="q-chat-chip">{text.t('styleProvider', { provider: providerLabel })}</span>
      <div className="q-chat-style__options">
        {chatStyles.map((option) => (
          <button
            key={option.id}
            type="button"
            className="q-chat-style__option"
            title={text.t(`styles.${option.id}.hover`)}
            aria-pressed={option.id === style.id}
            onClick={() => {
              setStyle(option);
              setPrompt(option.instruction);
            }}
          >
            <strong>{text.t(`styles.${option.id}.label`)}</strong>
            <span>{text.t(`styles.${option.id}.short`)}</span>
          </button>
        ))}
      </div>
      <div className="q-chat-box">
        <div className="q-chat-box__head">
          <h3>{text.t('stylePromptTitle', { style: text.t(`styles.${style.id}.label`) })}</h3>
          <button
            type="button"
            className="q-button q-button--quiet"
            onClick={() => setPrompt(style.instruction)}
          >
            {text.t('reset')}
          </button>
        </div>
        <p className="q-chat-muted">{text.t('styleVisible')}</p>
        <textarea
          aria-label={text.t('stylePrompt')}
          // The instruction goes to the model as written, in English.
          lang="en"
          placeholder={style.instruction}
          value={prompt}
          rows={4}
          onChange={(event) => setPrompt(event.target.value)}
        />
      </div>
      <div className="q-chat-actions">
        <button type="button" className="q-button q-button--quiet" onClick={onBack}>
          {text.t('back')}
        </button>
        <button
          type="button"
          className="q-button q-button--primary"
          onClick={() => onStart(style.label, prompt.trim() || style.instruction)}
        >
          {text.t('startChat')}
        </button>
      </div>
    </section>
  );
}
