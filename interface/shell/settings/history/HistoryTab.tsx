import { Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { downloadTextFile, useAiPrefs, type RequestLogRecord } from '../../../ai';
import { errorText } from '../../../foundation';
import { AlertDialog, fillPlaceholders, formatNumber, Sentence, useLanguage } from '../../../ui';
import { HistorySheet } from './HistorySheet';
import { featureName, historyFile, relativeTime } from './history-texts';
import { historyStrings } from './strings';
import './history.css';

/** The clock the relative times are read against, moved on once a minute. */
function useMinuteClock(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 60_000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

/** Every AI request sent, newest first, with the exact text that was shared. */
export function HistoryTab() {
  const { prefs, addSampleRequests, clearRequests, removeRequest } = useAiPrefs();
  const now = useMinuteClock();
  const texts = historyStrings.useTable();
  const [openId, setOpenId] = useState<string | null>(null);
  const [exportFailure, setExportFailure] = useState('');
  const requests = prefs.requests;
  const open = requests.find((record) => record.id === openId) ?? null;

  if (requests.length === 0) {
    return (
      <div className="q-history__empty">
        <p className="q-history__empty-title">{texts.emptyTitle}</p>
        <p className="q-history__empty-text">{texts.emptyText}</p>
        <button type="button" className="q-button q-button--outline" onClick={addSampleRequests}>
          {texts.samples}
        </button>
      </div>
    );
  }

  const exportHistory = () => {
    setExportFailure('');
    try {
      const file = historyFile(requests, new Date());
      downloadTextFile(file.fileName, file.mimeType, file.text);
    } catch (reason) {
      setExportFailure(errorText(reason));
    }
  };

  return (
    <div className="q-history">
      <ul className="q-history__list">
        {requests.map((record) => (
          <HistoryLine
            key={record.id}
            record={record}
            now={now}
            onView={() => setOpenId(record.id)}
          />
        ))}
      </ul>
      <div className="q-history__actions">
        <button type="button" className="q-button q-button--outline" onClick={exportHistory}>
          {texts.export}
        </button>
        <AlertDialog
          trigger={
            <button type="button" className="q-button q-button--quiet">
              <Trash2 size={15} strokeWidth={1.75} aria-hidden="true" />
              {texts.clear}
            </button>
          }
          title={texts.clearTitle}
          description={texts.clearBody}
          cancelLabel={texts.clearCancel}
          actionLabel={texts.clear}
          destructive
          onAction={clearRequests}
        />
      </div>
      {exportFailure && (
        <p className="q-history__failure" role="alert">
          <Sentence text={exportFailure} />
        </p>
      )}
      <HistorySheet
        record={open}
        now={now}
        onClose={() => setOpenId(null)}
        onDelete={(id) => {
          removeRequest(id);
          setOpenId(null);
        }}
      />
    </div>
  );
}

function HistoryLine({
  record,
  now,
  onView,
}: {
  record: RequestLogRecord;
  now: number;
  onView(): void;
}) {
  const { language } = useLanguage();
  const texts = historyStrings.useTable();
  const budget = record.contextBudget;
  const feature = featureName(record.featureId, language);
  const when = relativeTime(record.timestamp, now, language);
  return (
    <li className="q-history__line">
      <span
        className={`q-history__dot q-history__dot--${record.provider.kind}`}
        aria-hidden="true"
      />
      <div className="q-history__body">
        <p className="q-history__meta">
          {feature} · {when}
          {budget &&
            ` · ${fillPlaceholders(texts.tokens, { count: formatNumber(language, budget.estimatedTokens) })}`}
        </p>
        <p className="q-history__summary">
          <Sentence text={record.summary} />
        </p>
      </div>
      <span className="q-history__chip">{record.provider.label}</span>
      <button
        type="button"
        className="q-button q-button--quiet q-history__view"
        aria-label={fillPlaceholders(texts.viewName, { feature, when })}
        onClick={onView}
      >
        {texts.view}
      </button>
    </li>
  );
}
