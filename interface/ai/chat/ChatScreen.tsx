import { Link } from '@tanstack/react-router';
import { useMemo, useState } from 'react';
import { QuietTextField } from '../../ui';
import { AlertDialog } from '../../ui';
import {
  BrowserAiExportDialog,
  initialExportChoice,
  type BrowserAiExportChoice,
} from '../browser-export';
import { ConsentDialog } from '../consent';
import { chatScopeRules, contextPreview, downloadJournalForAiFile, shortDate } from '../context';
import { profileOfChatPick, type ChatProviderPick } from '../prefs';
import { ChatMessages } from './ChatMessages';
import { ChatTitleEditor } from './ChatTitleEditor';
import { chatTexts as texts, markdownStatus } from './chat-texts';
import { ConversationList } from './ConversationList';
import { ProviderPicker } from './ProviderPicker';
import { previewChip, ScopeChooser } from './ScopeChooser';
import { StyleChooser } from './StyleChooser';
import { useChatScreen, type ChatScreenOptions } from './use-chat-screen';
import './chat.css';

const composerLimit = 4000;

/** The companion chat: the lobby of stored chats, starting a chat, and talking with Tamsel. */
export function ChatScreen(options: ChatScreenOptions) {
  const chat = useChatScreen(options);
  const { prefs } = chat.store;
  const [deleting, setDeleting] = useState<string | null>(null);
  const [renamingOpen, setRenamingOpen] = useState(false);
  const [exportOpen, setExportOpen] = useState(false);
  const [exportChoice, setExportChoice] = useState<BrowserAiExportChoice>(initialExportChoice);
  const [browserStatus, setBrowserStatus] = useState<string>(texts.browserStatus);

  const preview = useMemo(
    () =>
      contextPreview({
        entries: chat.entries,
        journals: chat.journals,
        scope: chat.scope,
        dateRange: chat.dateRange,
      }),
    [chat.entries, chat.journals, chat.scope, chat.dateRange],
  );

  const labelOf = (pick: ChatProviderPick) =>
    profileOfChatPick(prefs, pick).entry?.label ??
    (pick.kind === 'local' ? texts.local : texts.cloud);

  const download = () => {
    let file;
    try {
      file = downloadJournalForAiFile(
        { scope: exportChoice.scope, dateFrom: exportChoice.dateFrom, dateTo: exportChoice.dateTo },
        { lists: { journals: chat.journals, entries: chat.entries } },
      );
    } catch (error) {
      console.warn('Quenby could not prepare the Markdown file.', error);
      setBrowserStatus('Quenby could not prepare the Markdown file.');
      return;
    }
    setExportOpen(false);
    setBrowserStatus(markdownStatus(file.includedCount));
  };

  const now = new Date();
  const session = chat.active;

  return (
    <div className="q-chat" lang="en">
      <header className="q-chat__header">
        <img className="q-chat-picture q-chat-picture--small" src="/tamsel.png" alt="" />
        <div>
          <h1>{texts.title}</h1>
          <p className="q-chat-muted">{texts.subtitle}</p>
        </div>
        <div className="q-chat__chips">
          {chat.activePick && (
            <>
              <span className="q-chat-chip">{`${texts.chattingWith}${labelOf(chat.activePick)}`}</span>
              <span className="q-chat-chip">{texts.seesOnly}</span>
            </>
          )}
          <span className="q-chat-chip">
            {`${chatScopeRules[chat.scope].promptLabel}${texts.privateExcluded}`}
          </span>
          {chat.activePick && (
            <>
              <span className="q-chat-chip">{previewChip(preview)}</span>
              <span className="q-chat-chip">{preview.dateLabel}</span>
              <span className="q-chat-chip">
                {`~${(session?.usage.estimatedTokens ?? 0).toLocaleString()} tokens · ${
                  session?.usage.requestCount ?? 0
                } sent`}
              </span>
            </>
          )}
          {(chat.activePick || session) && (
            <>
              <button type="button" className="q-button q-button--quiet" onClick={chat.newChat}>
                {texts.newChat}
              </button>
              <Link className="q-button q-button--quiet" to="/settings">
                {texts.settings}
              </Link>
            </>
          )}
        </div>
      </header>

      {chat.activePick ? (
        <main className="q-chat__conversation">
          <ChatMessages messages={chat.messages} busy={chat.busy} showEmpty />
          <form
            className="q-chat-composer"
            onSubmit={(event) => {
              event.preventDefault();
              void chat.send();
            }}
          >
            <QuietTextField
              value={chat.composer}
              onChange={chat.setComposer}
              label={texts.composer}
              placeholder={texts.composerPlaceholder}
              maxLength={composerLimit}
              multiline
              commitOnEnter
              onCommit={() => void chat.send()}
            />
            <button
              type="submit"
              className="q-button q-button--primary"
              disabled={!chat.composer.trim() || chat.busy}
            >
              {texts.send}
            </button>
          </form>
        </main>
      ) : (
        <div className="q-chat__lobby">
          <ConversationList
            sessions={chat.sessions}
            activeId={chat.activeId}
            onOpen={chat.openSession}
            onNew={chat.newChat}
            onRename={chat.renameSession}
            onDelete={setDeleting}
          />
          <div className="q-chat__side">
            {session ? (
              <section className="q-chat-session" aria-label={session.title}>
                {renamingOpen ? (
                  <ChatTitleEditor
                    title={session.title}
                    onSave={(title) => {
                      chat.renameSession(session.id, title);
                      setRenamingOpen(false);
                    }}
                    onCancel={() => setRenamingOpen(false)}
                  />
                ) : (
                  <div className="q-chat-box__head">
                    <h2>{session.title}</h2>
                    <button
                      type="button"
                      className="q-button q-button--quiet"
                      onClick={() => setRenamingOpen(true)}
                    >
                      {texts.renameChat}
                    </button>
                    <button
                      type="button"
                      className="q-button q-button--quiet"
                      onClick={() => setDeleting(session.id)}
                    >
                      {texts.deleteChat}
                    </button>
                  </div>
                )}
                <p className="q-chat-muted">
                  {`${shortDate(session.updatedAt, now)} · ${
                    chatScopeRules[session.scope].promptLabel
                  } · ${session.provider?.label ?? texts.noProviderSaved} · ~${session.usage.estimatedTokens.toLocaleString()} tokens`}
                </p>
                <ChatMessages messages={chat.messages} busy={false} />
                <p className="q-chat-muted">{texts.continueNote}</p>
                <ProviderPicker prefs={prefs} onPick={chat.pickProvider} hasKey={options.hasKey} />
              </section>
            ) : chat.pendingPick ? (
              <StyleChooser
                providerLabel={labelOf(chat.pendingPick)}
                onBack={() => chat.setPendingPick(null)}
                onStart={chat.startChat}
              />
            ) : (
              <section className="q-chat-start" aria-label={texts.startTitle}>
                <img className="q-chat-picture q-chat-picture--large" src="/tamsel.png" alt="" />
                <h2>{texts.startTitle}</h2>
                <p className="q-chat-muted">{texts.startText}</p>
                <ScopeChooser
                  scope={chat.scope}
                  onScope={chat.chooseScope}
                  dateRange={chat.dateRange}
                  onDateRange={chat.setDateRange}
                  preview={preview}
                />
                <ProviderPicker prefs={prefs} onPick={chat.pickProvider} hasKey={options.hasKey} />
                <section className="q-chat-box" aria-label={texts.browserTitle}>
                  <h3>{texts.browserTitle}</h3>
                  <p className="q-chat-muted">{texts.browserText}</p>
                  <p className="q-chat-muted">
                    {chat.entries.length === 0
                      ? texts.browserNone
                      : `${chat.entries.length} journal entr${
                          chat.entries.length === 1 ? 'y is' : 'ies are'
                        } available.`}
                  </p>
                  <button
                    type="button"
                    className="q-button q-button--quiet"
                    disabled={chat.entries.length === 0}
                    onClick={() => setExportOpen(true)}
                  >
                    {texts.browserButton}
                  </button>
                  <p className="q-chat-muted" role="status">
                    {browserStatus}
                  </p>
                </section>
              </section>
            )}
          </div>
        </div>
      )}

      <ConsentDialog {...chat.consentDialog} />
      <BrowserAiExportDialog
        open={exportOpen}
        choice={exportChoice}
        onChoiceChange={setExportChoice}
        onClose={() => setExportOpen(false)}
        onDownload={download}
      />
      <AlertDialog
        lang="en"
        open={deleting !== null}
        onOpenChange={(open) => {
          if (!open) setDeleting(null);
        }}
        title={texts.deleteQuestion}
        description={texts.deleteDetail}
        cancelLabel={texts.cancel}
        actionLabel={texts.deleteAction}
        destructive
        onAction={() => {
          if (deleting) chat.deleteSession(deleting);
          setDeleting(null);
        }}
      />
    </div>
  );
}
