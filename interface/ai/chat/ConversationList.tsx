import { Pencil, Trash2 } from 'lucide-react';
import { memo, useEffect, useMemo, useRef, useState } from 'react';
import { formatNumber, type AreaText } from '../../ui';
import { dateLocale, shortDate } from '../context';
import { ChatTitleEditor } from './ChatTitleEditor';
import { searchChatSessions } from './session-operations';
import type { ChatSession } from './sessions-record';
import { chatStrings } from './strings';

type ChatText = AreaText<typeof chatStrings.en>;

// Rows drawn at first and added each time the end of the list comes into view: hundreds of
// stored chats would otherwise all be laid out and painted on every keystroke in the search.
const rowsAtOnce = 40;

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
  const text = chatStrings.useText();
  const [query, setQuery] = useState('');
  const [renaming, setRenaming] = useState<string | null>(null);
  const shown = useMemo(() => searchChatSessions(sessions, query), [sessions, query]);
  const [drawn, setDrawn] = useState(rowsAtOnce);
  const more = useRef<HTMLLIElement>(null);
  const hasMore = shown.length > drawn;
  // The next rows are drawn as the end of the list comes into view.
  useEffect(() => {
    const sentinel = more.current;
    if (!sentinel || typeof IntersectionObserver === 'undefined') return;
    const watcher = new IntersectionObserver((seen) => {
      if (seen.some((item) => item.isIntersecting)) setDrawn((count) => count + rowsAtOnce);
    });
    watcher.observe(sentinel);
    return () => watcher.disconnect();
  }, [hasMore, drawn]);
  // One clock per day is enough for short dates; rows stay unchanged while the user types.
  const now = useMemo(() => new Date(), []);

  return (
    <aside className="q-chat-list" aria-label={text.t('conversations')}>
      <header className="q-chat-list__header">
        <div>
          <h2>{text.t('conversations')}</h2>
          <p>{text.t('conversationsNote')}</p>
        </div>
        <button type="button" className="q-button q-button--quiet" onClick={onNew}>
          {text.t('newButton')}
        </button>
      </header>
      <input
        type="search"
        className="q-chat-list__search"
        aria-label={text.t('search')}
        placeholder={text.t('search')}
        value={query}
        onChange={(event) => {
          // A new search starts again from the top rows.
          setQuery(event.target.value);
          setDrawn(rowsAtOnce);
        }}
      />
      {sessions.length === 0 ? (
        <p className="q-chat-list__empty">{text.t('noChats')}</p>
      ) : shown.length === 0 ? (
        <p className="q-chat-list__empty">{text.t('noMatch')}</p>
      ) : (
        <ul className="q-chat-list__items">
          {shown.slice(0, drawn).map((session) => (
            <SessionRow
              key={session.id}
              session={session}
              active={session.id === activeId}
              renaming={renaming === session.id}
              now={now}
              text={text}
              onOpen={onOpen}
              onDelete={onDelete}
              onRenaming={setRenaming}
              onRename={onRename}
            />
          ))}
          {hasMore && <li ref={more} className="q-chat-list__more" aria-hidden="true" />}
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
  text: ChatText;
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
  text,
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
            aria-label={text.t('renameNamed', { title: session.title })}
            onClick={() => onRenaming(session.id)}
          >
            <Pencil size={14} aria-hidden="true" />
          </button>
          <button
            type="button"
            className="q-icon-button"
            aria-label={text.t('deleteNamed', { title: session.title })}
            onClick={() => onDelete(session.id)}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </div>
      )}
      <p className="q-chat-list__meta">
        {shortDate(session.updatedAt, now, dateLocale(text.language, undefined))} ·{' '}
        {text.plural('sessionFigures', session.messages.length, {
          tokens: formatNumber(text.language, session.usage.estimatedTokens),
        })}
      </p>
      {last && (
        <button type="button" className="q-chat-list__last" onClick={() => onOpen(session.id)}>
          {last.text}
        </button>
      )}
    </li>
  );
});
