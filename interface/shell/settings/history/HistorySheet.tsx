import { Check, Copy, Trash2 } from 'lucide-react';
import { useState } from 'react';
import type { RequestLogRecord } from '../../../ai';
import { announce, Dialog, fillPlaceholders, useLanguage } from '../../../ui';
import { budgetText, featureName, relativeTime } from './history-texts';
import { historyStrings } from './strings';

interface HistorySheetProps {
  /** The record shown; none keeps the sheet shut. */
  record: RequestLogRecord | null;
  now: number;
  onClose(): void;
  onDelete(id: string): void;
}

/** One request in full: where it went, what the selection held, and the exact text shared. */
export function HistorySheet({ record, now, onClose, onDelete }: HistorySheetProps) {
  const { language } = useLanguage();
  const texts = historyStrings.useTable();
  return (
    <Dialog
      variant="sheet"
      open={record !== null}
      onOpenChange={(open) => !open && onClose()}
      title={record ? featureName(record.featureId, language) : ''}
      description={
        record
          ? fillPlaceholders(texts.sentTo, {
              label: record.provider.label,
              when: relativeTime(record.timestamp, now, language),
            })
          : ''
      }
    >
      {record && <SheetBody key={record.id} record={record} onDelete={onDelete} />}
    </Dialog>
  );
}

function SheetBody({ record, onDelete }: { record: RequestLogRecord; onDelete(id: string): void }) {
  const { language } = useLanguage();
  const texts = historyStrings.useTable();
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
        <p className="q-history-sheet__budget">{budgetText(record.contextBudget, language)}</p>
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
