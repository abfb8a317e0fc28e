import { Pencil, Trash2 } from 'lucide-react';
import { memo, useMemo, useState } from 'react';
import { shortDate } from '../context';
import { ChatTitleEditor } from './ChatTitleEditor';
import { chatTexts as texts, sessionFigures } from './chat-texts';
import { searchChatSessions } from './session-operations';
import type { ChatSession } from './sessions-record';

interface ConversationListProps {
  sessions: readonly ChatSession[];
  activeId: string | null;
  onOpen(id: string): void;
  onNew(): void;
  onRename(id: string, title: string): void;
  onDelete(id: string): void;
}

/** The stored chats, newest first, with search, rename and delete. */
export function ConversationList({
  sessions,
  activeId,
  onOpen,
  onNew,
  onRename,
  onDelete,
}: ConversationListProps) {
  const [query, setQuery] = useState('');
  const [renaming, setRenaming] = useState<string | null>(null);
  const shown = useMemo(() => searchChatSessions(sessions, query), [sessions, query]);
  // One clock per day is enough for short dates; rows stay unchanged while the user types.
  const now = useMemo(() => new Date(), []);

  return (
    <aside className="q-chat-list" aria-label={texts.conversations}>
      <header className="q-chat-list__header">
        <div>
          <h2>{texts.conversations}</h2>
          <p>{texts.conversationsNote}</p>
        </div>
        <button type="button" className="q-button q-button--quiet" onClick={onNew}>
          {texts.newButton}
        </button>
      </header>
      <input
        type="search"
        className="q-chat-list__search"
        aria-label={texts.search}
        placeholder={texts.search}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      {sessions.length === 0 ? (
        <p className="q-chat-list__empty">{texts.noChats}</p>
      ) : shown.length === 0 ? (
        <p className="q-chat-list__empty">{texts.noMatch}</p>
      ) : (
        <ul className="q-chat-list__items">
          {shown.map((session) => (
            <SessionRow
              key={session.id}
              session={session}
              active={session.id === activeId}
              renaming={renaming === session.id}
              now={now}
              onOpen={onOpen}
              onDelete={onDelete}
              onRenaming={setRenaming}
              onRename={onRename}
            />
          ))}
        </ul>
      )}
    </aside>
  );
}

interface SessionRowProps {
  session: ChatSession;
  active: boolean;
  renaming: boolean;
  now: Date;
  onOpen(id: string): void;
  onDelete(id: string): void;
  onRenaming(id: string | null): void;
  onRename(id: string, title: string): void;
}

/** One stored chat; drawn again only when the chat or its state changes. */
const SessionRow = memo(function SessionRow({
  session,
  active,
  renaming,
  now,
  onOpen,
  onDelete,
  onRenaming,
  onRename,
}: SessionRowProps) {
  const last = session.messages.at(-1);
  return (
    <li className="q-chat-list__item" aria-current={active ? 'true' : undefined}>
      {renaming ? (
        <ChatTitleEditor
          title={session.title}
          onSave={(title) => {
            onRename(session.id, title);
            onRenaming(null);
          }}
          onCancel={() => onRenaming(null)}
        />
      ) : (
        <div className="q-chat-list__row">
          <button type="button" className="q-chat-list__title" onClick={() => onOpen(session.id)}>
            {session.title}
          </button>
          <button
            type="button"
            className="q-icon-button"
            aria-label={`Rename ${session.title}`}
            onClick={() => onRenaming(session.id)}
          >
            <Pencil size={14} aria-hidden="true" />
          </button>
          <button
            type="button"
            className="q-icon-button"
            aria-label={`Delete ${session.title}`}
            onClick={() => onDelete(session.id)}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </div>
      )}
      <p className="q-chat-list__meta">
        {shortDate(session.updatedAt, now)} ·{' '}
        {sessionFigures(session.messages.length, session.usage.estimatedTokens)}
      </p>
      {last && (
        <button type="button" className="q-chat-list__last" onClick={() => onOpen(session.id)}>
          {last.text}
        </button>
      )}
    </li>
  );
});
