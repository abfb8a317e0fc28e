import { Link } from '@tanstack/react-router';
import { useMemo, useState } from 'react';
import { AlertDialog, formatNumber, QuietTextField } from '../../ui';
import {
  BrowserAiExportDialog,
  initialExportChoice,
  type BrowserAiExportChoice,
} from '../browser-export';
import { ConsentDialog } from '../consent';
import { contextPreview, dateLocale, downloadJournalForAiFile, shortDate } from '../context';
import { profileOfChatPick, type ChatProviderPick } from '../prefs';
import { ChatMessages } from './ChatMessages';
import { ChatTitleEditor } from './ChatTitleEditor';
import { ConversationList } from './ConversationList';
import { ProviderPicker } from './ProviderPicker';
import { previewChip, ScopeChooser } from './ScopeChooser';
import { chatStrings } from './strings';
import { StyleChooser } from './StyleChooser';
import { useChatScreen, type ChatScreenOptions } from './use-chat-screen';
import './chat.css';

const composerLimit = 4000;

/** The companion chat: the lobby of stored chats, starting a chat, and talking with Tamsel. */
export function ChatScreen(options: ChatScreenOptions) {
  const chat = useChatScreen(options);
  const text = chatStrings.useText();
  const { language } = text;
  const { prefs } = chat.store;
  const [deleting, setDeleting] = useState<string | null>(null);
  const [renamingOpen, setRenamingOpen] = useState(false);
  const [exportOpen, setExportOpen] = useState(false);
  const [exportChoice, setExportChoice] = useState<BrowserAiExportChoice>(initialExportChoice);
  // What the browser-AI card last said, drawn in the language of the moment.
  const [browserStatus, setBrowserStatus] = useState<
    { kind: 'idle' | 'failed' | 'nothing' } | { kind: 'ready'; count: number }
  >({ kind: 'idle' });
  const browserStatusText =
    browserStatus.kind === 'ready'
      ? text.plural('browserReady', browserStatus.count)
      : text.t(
          browserStatus.kind === 'failed'
            ? 'browserFailed'
            : browserStatus.kind === 'nothing'
              ? 'browserNothing'
              : 'browserStatus',
        );

  const preview = useMemo(
    () =>
      contextPreview({
        entries: chat.entries,
        journals: chat.journals,
        scope: chat.scope,
        dateRange: chat.dateRange,
        language,
      }),
    [chat.entries, chat.journals, chat.scope, chat.dateRange, language],
  );

  const labelOf = (pick: ChatProviderPick) =>
    profileOfChatPick(prefs, pick).entry?.label ??
    text.t(pick.kind === 'local' ? 'local' : 'cloud');

  const download = () => {
    let file;
    try {
      file = downloadJournalForAiFile(
        { scope: exportChoice.scope, dateFrom: exportChoice.dateFrom, dateTo: exportChoice.dateTo },
        { lists: { journals: chat.journals, entries: chat.entries }, language },
      );
    } catch (error) {
      console.warn('Quenby could not prepare the Markdown file.', error);
      setBrowserStatus({ kind: 'failed' });
      return;
    }
    setExportOpen(false);
    setBrowserStatus(
      file.includedCount === 0 ? { kind: 'nothing' } : { kind: 'ready', count: file.includedCount },
    );
  };

  const now = new Date();
  const session = chat.active;
  const tokens = (count: number) => text.t('tokens', { tokens: formatNumber(language, count) });
  const scopeName = (scope: keyof typeof chatStrings.en.scopeNames) =>
    text.t(`scopeNames.${scope}`);

  return (
    <div className="q-chat">
      <header className="q-chat__header">
        <img className="q-chat-picture q-chat-picture--small" src="/tamsel.png" alt="" />
        <div>
          <h1>{text.t('title')}</h1>
          <p className="q-chat-muted">{text.t('subtitle')}</p>
        </div>
        <div className="q-chat__chips">
          {chat.activePick && (
            <>
              <span className="q-chat-chip">
                {text.t('chattingWith', { provider: labelOf(chat.activePick) })}
              </span>
              <span className="q-chat-chip">{text.t('seesOnly')}</span>
            </>
          )}
          <span className="q-chat-chip">
            {text.t('scopeChip', { scope: scopeName(chat.scope) })}
          </span>
          {chat.activePick && (
            <>
              <span className="q-chat-chip">{previewChip(preview, text)}</span>
              <span className="q-chat-chip">{preview.dateLabel}</span>
              <span className="q-chat-chip">
                {text.plural('usageChip', session?.usage.requestCount ?? 0, {
                  tokens: formatNumber(language, session?.usage.estimatedTokens ?? 0),
                })}
              </span>
            </>
          )}
          {(chat.activePick || session) && (
            <>
              <button type="button" className="q-button q-button--quiet" onClick={chat.newChat}>
                {text.t('newChat')}
              </button>
              <Link className="q-button q-button--quiet" to="/settings">
                {text.t('settings')}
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
              label={text.t('composer')}
              placeholder={text.t('composerPlaceholder')}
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
              {text.t('send')}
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
                      {text.t('renameChat')}
                    </button>
                    <button
                      type="button"
                      className="q-button q-button--quiet"
                      onClick={() => setDeleting(session.id)}
                    >
                      {text.t('deleteChat')}
                    </button>
                  </div>
                )}
                <p className="q-chat-muted">
                  {[
                    shortDate(session.updatedAt, now, dateLocale(language, undefined)),
                    scopeName(session.scope),
                    session.provider?.label ?? text.t('noProviderSaved'),
                    tokens(session.usage.estimatedTokens),
                  ].join(' · ')}
                </p>
                <ChatMessages messages={chat.messages} busy={false} />
                <p className="q-chat-muted">{text.t('continueNote')}</p>
                <ProviderPicker prefs={prefs} onPick={chat.pickProvider} hasKey={options.hasKey} />
              </section>
            ) : chat.pendingPick ? (
              <StyleChooser
                providerLabel={labelOf(chat.pendingPick)}
                onBack={() => chat.setPendingPick(null)}
                onStart={chat.startChat}
              />
            ) : (
              <section className="q-chat-start" aria-label={text.t('startTitle')}>
                <img className="q-chat-picture q-chat-picture--large" src="/tamsel.png" alt="" />
                <h2>{text.t('startTitle')}</h2>
                <p className="q-chat-muted">{text.t('startText')}</p>
                <ScopeChooser
                  scope={chat.scope}
                  onScope={chat.chooseScope}
                  dateRange={chat.dateRange}
                  onDateRange={chat.setDateRange}
                  preview={preview}
                />
                <ProviderPicker prefs={prefs} onPick={chat.pickProvider} hasKey={options.hasKey} />
                <section className="q-chat-box" aria-label={text.t('browserTitle')}>
                  <h3>{text.t('browserTitle')}</h3>
                  <p className="q-chat-muted">{text.t('browserText')}</p>
                  <p className="q-chat-muted">
                    {chat.entries.length === 0
                      ? text.t('browserNone')
                      : text.plural('browserAvailable', chat.entries.length)}
                  </p>
                  <button
                    type="button"
                    className="q-button q-button--quiet"
                    disabled={chat.entries.length === 0}
                    onClick={() => setExportOpen(true)}
                  >
                    {text.t('browserButton')}
                  </button>
                  <p className="q-chat-muted" role="status">
                    {browserStatusText}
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
        open={deleting !== null}
        onOpenChange={(open) => {
          if (!open) setDeleting(null);
        }}
        title={text.t('deleteQuestion')}
        description={text.t('deleteDetail')}
        cancelLabel={text.t('cancel')}
        actionLabel={text.t('deleteAction')}
        destructive
        onAction={() => {
          if (deleting) chat.deleteSession(deleting);
          setDeleting(null);
        }}
      />
    </div>
  );
}
