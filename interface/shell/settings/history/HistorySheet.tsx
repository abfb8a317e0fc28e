import { Check, Copy, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { featureLabels, type RequestLogRecord } from '../../../ai';
import { announce, Dialog } from '../../../ui';
import { budgetText, historyTexts as texts, relativeTime } from './history-texts';

interface HistorySheetProps {
  /** The record shown; none keeps the sheet shut. */
  record: RequestLogRecord | null;
  now: number;
  onClose(): void;
  onDelete(id: string): void;
}

/** One request in full: where it went, what the selection held, and the exact text shared. */
export function HistorySheet({ record, now, onClose, onDelete }: HistorySheetProps) {
  return (
    <Dialog
      lang="en"
      variant="sheet"
      open={record !== null}
      onOpenChange={(open) => !open && onClose()}
      title={record ? featureLabels[record.featureId] : ''}
      description={
        record ? texts.sentTo(record.provider.label, relativeTime(record.timestamp, now)) : ''
      }
    >
      {record && <SheetBody key={record.id} record={record} onDelete={onDelete} />}
    </Dialog>
  );
}

function SheetBody({ record, onDelete }: { record: RequestLogRecord; onDelete(id: string): void }) {
  const [copy, setCopy] = useState<'idle' | 'copied' | 'failed'>('idle');
  const copyText = () => {
    navigator.clipboard.writeText(record.fullText).then(
      () => {
        setCopy('copied');
        announce(texts.copied);
      },
      (reason: unknown) => {
        console.warn('Copying the request text failed:', reason);
        setCopy('failed');
      },
    );
  };
  return (
    <div className="q-history-sheet">
      {record.contextBudget && (
        <p className="q-history-sheet__budget">{budgetText(record.contextBudget)}</p>
      )}
      <pre className="q-history-sheet__text" tabIndex={0}>
        {record.fullText}
      </pre>
      {copy === 'failed' && (
        <p className="q-history__failure" role="alert">
          {texts.copyFailed}
        </p>
      )}
      <div className="q-history-sheet__actions">
        <button type="button" className="q-button q-button--outline" onClick={copyText}>
          {copy === 'copied' ? (
            <Check size={15} strokeWidth={2} aria-hidden="true" />
          ) : (
            <Copy size={15} strokeWidth={1.75} aria-hidden="true" />
          )}
          {texts.copy}
        </button>
        <button
          type="button"
          className="q-button q-button--quiet q-history-sheet__delete"
          onClick={() => onDelete(record.id)}
        >
          <Trash2 size={15} strokeWidth={1.75} aria-hidden="true" />
          {texts.remove}
        </button>
      </div>
    </div>
  );
}
