import { formatNumber, type AreaText } from '../../ui';
import type { ContextPreview, DateRange } from '../context';
import type { ChatScope } from '../prefs';
import { chatStrings } from './strings';

// The scopes in the order the chooser lists them.
const scopeOrder: readonly ChatScope[] = [
  'last30Days',
  'last7Days',
  'relevant',
  'dateRange',
  'noJournalContext',
];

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
  const text = chatStrings.useText();
  return (
    <section className="q-chat-box" aria-label={text.t('contextBox')}>
      <h3>{text.t('contextBox')}</h3>
      <p className="q-chat-muted">{text.t('contextNote')}</p>
      <select
        aria-label={text.t('scopeSelect')}
        title={text.t('scopeSelect')}
        value={scope}
        onChange={(event) => onScope(event.target.value as ChatScope)}
      >
        {scopeOrder.map((option) => (
          <option key={option} value={option}>
            {text.t(`scopes.${option}`)}
          </option>
        ))}
      </select>
      {scope === 'dateRange' && (
        <div className="q-chat-dates">
          <input
            type="date"
            title={text.t('startDate')}
            aria-label={text.t('startDate')}
            value={dateRange.from ?? ''}
            onChange={(event) => onDateRange({ ...dateRange, from: event.target.value })}
          />
          <span>{text.t('dateTo')}</span>
          <input
            type="date"
            title={text.t('endDate')}
            aria-label={text.t('endDate')}
            value={dateRange.to ?? ''}
            onChange={(event) => onDateRange({ ...dateRange, to: event.target.value })}
          />
        </div>
      )}
      {scope === 'relevant' && <p className="q-chat-muted">{text.t('smartNote')}</p>}
      <div className="q-chat-preview">
        <dl>
          <div>
            <dt>{text.t('entries')}</dt>
            <dd>{formatNumber(text.language, preview.entryCount)}</dd>
          </div>
          <div>
            <dt>{text.t('journals')}</dt>
            <dd>{formatNumber(text.language, preview.journalCount)}</dd>
          </div>
        </dl>
        <p className="q-chat-muted">
          {preview.entryCount === 0
            ? text.t('noneSelected')
            : text.plural('leftOut', preview.excludedCount, { dateLabel: preview.dateLabel })}
        </p>
      </div>
    </section>
  );
}

/** "4 entries · 2 journals" for the header. */
export function previewChip(
  preview: ContextPreview,
  text: AreaText<typeof chatStrings.en>,
): string {
  return `${text.plural('entryCount', preview.entryCount)} · ${text.plural(
    'journalCount',
    preview.journalCount,
  )}`;
}
