import { useState } from 'react';
import { chatStyles, defaultChatStyle, type ChatStyle } from './chat-styles';
import { chatTexts as texts } from './chat-texts';

interface StyleChooserProps {
  providerLabel: string;
  onBack(): void;
  onStart(label: string, instruction: string): void;
}

/** How Tamsel should show up in the chat about to start. */
export function StyleChooser({ providerLabel, onBack, onStart }: StyleChooserProps) {
  const [style, setStyle] = useState<ChatStyle>(defaultChatStyle);
  const [prompt, setPrompt] = useState(defaultChatStyle.instruction);
  return (
    <section className="q-chat-style" aria-label={texts.styleTitle}>
      <img className="q-chat-picture" src="/tamsel.png" alt="" draggable={false} />
      <h2>{texts.styleTitle}</h2>
      <p className="q-chat-muted">{texts.styleText}</p>
      <span className="q-chat-chip">{`Provider: ${providerLabel}`}</span>
      <div className="q-chat-style__options">
        {chatStyles.map((option) => (
          <button
            key={option.id}
            type="button"
            className="q-chat-style__option"
            title={option.hover}
            aria-pressed={option.id === style.id}
            onClick={() => {
              setStyle(option);
              setPrompt(option.instruction);
            }}
          >
            <strong>{option.label}</strong>
            <span>{option.short}</span>
          </button>
        ))}
      </div>
      <div className="q-chat-box">
        <div className="q-chat-box__head">
          <h3>{`${style.label} prompt`}</h3>
          <button
            type="button"
            className="q-button q-button--quiet"
            onClick={() => setPrompt(style.instruction)}
          >
            {texts.reset}
          </button>
        </div>
        <p className="q-chat-muted">{texts.styleVisible}</p>
        <textarea
          aria-label={texts.stylePrompt}
          placeholder={style.instruction}
          value={prompt}
          rows={4}
          onChange={(event) => setPrompt(event.target.value)}
        />
      </div>
      <div className="q-chat-actions">
        <button type="button" className="q-button q-button--quiet" onClick={onBack}>
          {texts.back}
        </button>
        <button
          type="button"
          className="q-button q-button--primary"
          onClick={() => onStart(style.label, prompt.trim() || style.instruction)}
        >
          {texts.startChat}
        </button>
      </div>
    </section>
  );
}
