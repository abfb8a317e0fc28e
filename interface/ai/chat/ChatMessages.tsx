import { useEffect, useRef } from 'react';
import { Sentence } from '../../ui';
import type { ChatMessage } from './sessions-record';
import { chatStrings } from './strings';

interface ChatMessagesProps {
  messages: readonly ChatMessage[];
  busy: boolean;
  /** Shows the large Tamsel and the invitation when there are no messages. */
  showEmpty?: boolean;
}

/** The conversation, scrolled smoothly to its end whenever a message arrives or busy changes. */
export function ChatMessages({ messages, busy, showEmpty = false }: ChatMessagesProps) {
  const text = chatStrings.useText();
  const end = useRef<HTMLDivElement>(null);
  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' });
  }, [messages.length, busy]);

  if (messages.length === 0 && !busy && showEmpty) {
    return (
      <div className="q-chat-empty">
        <img className="q-chat-picture q-chat-picture--large" src="/tamsel.png" alt="" />
        <h2>{text.t('emptyTitle')}</h2>
        <p className="q-chat-muted">{text.t('emptyText')}</p>
      </div>
    );
  }
  // A log: screen readers read each new message as it arrives, with who said it.
  return (
    <div className="q-chat-log" role="log" aria-label={text.t('conversation')}>
      <ol className="q-chat-messages">
        {messages.map((message) => (
          <li key={message.id} className={`q-chat-message q-chat-message--${message.role}`}>
            <span className="q-visually-hidden">
              {text.t(message.role === 'assistant' ? 'speakerTamsel' : 'speakerYou')}{' '}
            </span>
            {message.role === 'assistant' && (
              <img className="q-chat-picture q-chat-picture--small" src="/tamsel.png" alt="" />
            )}
            {/* Tamsel's failure notes are the app's own sentences; replies and messages are not. */}
            <p>{message.failure ? <Sentence text={message.text} /> : message.text}</p>
          </li>
        ))}
        {busy && (
          <li className="q-chat-message q-chat-message--assistant">
            <img className="q-chat-picture q-chat-picture--small" src="/tamsel.png" alt="" />
            <span className="q-visually-hidden">{text.t('replying')}</span>
            <span className="q-chat-dots" aria-hidden="true">
              <span />
              <span />
              <span />
            </span>
          </li>
        )}
      </ol>
      <div ref={end} />
    </div>
  );
}
