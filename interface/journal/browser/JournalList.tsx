import { Plus, Settings } from 'lucide-react';
import { memo } from 'react';
import type { Journal } from '../records';
import { formatNumber } from '../../ui';
import { safeColor } from './display';
import { shownJournalName } from '../journal-names';
import { browserStrings } from './strings';
import { JournalDot } from './FlagBadges';

interface JournalListProps {
  journals: readonly Journal[];
  /** Entries per journal id, over all entries. */
  counts: ReadonlyMap<string, number>;
  total: number;
  selected: string;
  onSelect(journalId: string): void;
  onManage(journal: Journal): void;
  onNewJournal(): void;
}

/** The column of journals: all entries, then each journal with its count and manage button. */
export const JournalList = memo(function JournalList({
  journals,
  counts,
  total,
  selected,
  onSelect,
  onManage,
  onNewJournal,
}: JournalListProps) {
  const { t, language } = browserStrings.useText();
  return (
    <nav className="q-journals" aria-label={t('journals.label')}>
      <h2 className="q-journals__heading">{t('journals.label')}</h2>
      <ul className="q-journals__list">
        <li className={`q-journals__row${selected === 'all' ? ' is-selected' : ''}`}>
          <button
            type="button"
            className="q-journals__choose"
            aria-current={selected === 'all' ? 'true' : undefined}
            onClick={() => onSelect('all')}
          >
            <span className="q-journals__name">{t('journals.allEntries')}</span>
            <span className="q-journals__count">{formatNumber(language, total)}</span>
          </button>
        </li>
        <li className="q-journals__divider" role="separator" aria-hidden="true" />
        {journals.map((journal) => {
          const isSelected = selected === journal.id;
          const name = shownJournalName(journal, language);
          return (
            <li key={journal.id} className={`q-journals__row${isSelected ? ' is-selected' : ''}`}>
              <button
                type="button"
                className="q-journals__choose"
                aria-current={isSelected ? 'true' : undefined}
                onClick={() => onSelect(journal.id)}
              >
                <JournalDot color={safeColor(journal.color)} />
                <span className="q-journals__name">{name}</span>
                <span className="q-journals__count">
                  {formatNumber(language, counts.get(journal.id) ?? 0)}
                </span>
              </button>
              <button
                type="button"
                className="q-journals__manage"
                aria-label={t('journals.manage', { name })}
                onClick={() => onManage(journal)}
              >
                <Settings size={15} strokeWidth={1.75} aria-hidden="true" />
              </button>
            </li>
          );
        })}
      </ul>
      <button type="button" className="q-journals__new" onClick={onNewJournal}>
        <Plus size={15} strokeWidth={2} aria-hidden="true" />
        {t('journals.newJournal')}
      </button>
    </nav>
  );
});
