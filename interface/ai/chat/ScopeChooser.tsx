import type { ContextPreview, DateRange } from '../context';
import type { ChatScope } from '../prefs';
import { chatTexts as texts, plural, scopeOptions } from './chat-texts';

interface ScopeChooserProps {
  scope: ChatScope;
  onScope(scope: ChatScope): void;
  dateRange: DateRange;
  onDateRange(range: DateRange): void;
  preview: ContextPreview;
}

/** The chat's context scope, with what it would let Tamsel see. */
export function ScopeChooser({
  scope,
  onScope,
  dateRange,
  onDateRange,
  preview,
}: ScopeChooserProps) {
  return (
    <section className="q-chat-box" aria-label={texts.contextBox}>
      <h3>{texts.contextBox}</h3>
      <p className="q-chat-muted">{texts.contextNote}</p>
      <select
        aria-label={texts.scopeSelect}
        title={texts.scopeSelect}
        value={scope}
        onChange={(event) => onScope(event.target.value as ChatScope)}
      >
        {scopeOptions.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
      {scope === 'dateRange' && (
        <div className="q-chat-dates">
          <input
            type="date"
            title={texts.startDate}
            aria-label={texts.startDate}
            value={dateRange.from ?? ''}
            onChange={(event) => onDateRange({ ...dateRange, from: event.target.value })}
          />
          <span>to</span>
          <input
            type="date"
            title={texts.endDate}
            aria-label={texts.endDate}
            value={dateRange.to ?? ''}
            onChange={(event) => onDateRange({ ...dateRange, to: event.target.value })}
          />
        </div>
      )}
      {scope === 'relevant' && <p className="q-chat-muted">{texts.smartNote}</p>}
      <div className="q-chat-preview">
        <dl>
          <div>
            <dt>Entries</dt>
            <dd>{preview.entryCount}</dd>
          </div>
          <div>
            <dt>Journals</dt>
            <dd>{preview.journalCount}</dd>
          </div>
        </dl>
        <p className="q-chat-muted">
          {preview.entryCount === 0
            ? texts.noneSelected
            : `${preview.dateLabel}. ${preview.excludedCount} private, locked, or AI-excluded ${
                preview.excludedCount === 1 ? 'entry is' : 'entries are'
              } left out.`}
        </p>
      </div>
    </section>
  );
}

/** "4 entries · 2 journals" for the header. */
export function previewChip(preview: ContextPreview): string {
  return `${plural(preview.entryCount, 'entry', 'entries')} · ${plural(
    preview.journalCount,
    'journal',
    'journals',
  )}`;
}
