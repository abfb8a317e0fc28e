import { formatNumber } from '../../ui';
import type { ExportPreview } from './export-preview';
import { browserExportStrings } from './strings';

const shownJournals = 4;
export const shownEntries = 5;

/** What the file for the current choice may hold. */
export function ExportPreviewBox({ preview }: { preview: ExportPreview }) {
  const { t, plural, language } = browserExportStrings.useText();
  const count = (value: number) => formatNumber(language, value);
  const otherJournals = preview.journalNames.length - shownJournals;
  const otherEntries = preview.entryCount - shownEntries;
  return (
    <section className="q-browser-export__preview" aria-label={t('previewTitle')}>
      <h3>{t('previewTitle')}</h3>
      <dl className="q-browser-export__figures">
        <div>
          <dt>{t('today')}</dt>
          <dd>{preview.todayLabel}</dd>
        </div>
        <div>
          <dt>{t('entries')}</dt>
          <dd>{t('selected', { count: count(preview.entryCount) })}</dd>
        </div>
        <div>
          <dt>{t('journals')}</dt>
          <dd>{t('included', { count: count(preview.journalCount) })}</dd>
        </div>
      </dl>
      <p className="q-browser-export__note">{t('privacyNote', { dateLabel: preview.dateLabel })}</p>
      {preview.journalNames.length > 0 && (
        <ul className="q-browser-export__chips" aria-label={t('journals')}>
          {preview.journalNames.slice(0, shownJournals).map((name) => (
            <li key={name}>{name}</li>
          ))}
          {otherJournals > 0 && <li>{t('moreJournals', { count: count(otherJournals) })}</li>}
        </ul>
      )}
      {preview.entryCount === 0 ? (
        <p className="q-browser-export__empty">{t('noEntries')}</p>
      ) : (
        <ul className="q-browser-export__entries" aria-label={t('entries')}>
          {preview.entries.slice(0, shownEntries).map((entry) => (
            <li key={entry.id}>
              <span>{entry.title}</span>
              <span>{entry.dateLabel}</span>
            </li>
          ))}
        </ul>
      )}
      {otherEntries > 0 && (
        <p className="q-browser-export__more">{plural('moreEntries', otherEntries)}</p>
      )}
    </section>
  );
}
