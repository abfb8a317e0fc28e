import { browserExportTexts as texts, moreEntriesLine } from './browser-export-texts';
import type { ExportPreview } from './export-preview';

const shownJournals = 4;
export const shownEntries = 5;

/** What the file for the current choice may hold. */
export function ExportPreviewBox({ preview }: { preview: ExportPreview }) {
  const otherJournals = preview.journalNames.length - shownJournals;
  const otherEntries = preview.entryCount - shownEntries;
  return (
    <section className="q-browser-export__preview" aria-label={texts.previewTitle}>
      <h3>{texts.previewTitle}</h3>
      <dl className="q-browser-export__figures">
        <div>
          <dt>{texts.today}</dt>
          <dd>{preview.todayLabel}</dd>
        </div>
        <div>
          <dt>{texts.entries}</dt>
          <dd>
            {preview.entryCount}
            {texts.selected}
          </dd>
        </div>
        <div>
          <dt>{texts.journals}</dt>
          <dd>
            {preview.journalCount}
            {texts.included}
          </dd>
        </div>
      </dl>
      <p className="q-browser-export__note">
        {preview.dateLabel}
        {texts.privacyNote}
      </p>
      {preview.journalNames.length > 0 && (
        <ul className="q-browser-export__chips" aria-label={texts.journals}>
          {preview.journalNames.slice(0, shownJournals).map((name) => (
            <li key={name}>{name}</li>
          ))}
          {otherJournals > 0 && <li>{`+${otherJournals} more`}</li>}
        </ul>
      )}
      {preview.entryCount === 0 ? (
        <p className="q-browser-export__empty">{texts.noEntries}</p>
      ) : (
        <ul className="q-browser-export__entries" aria-label={texts.entries}>
          {preview.entries.slice(0, shownEntries).map((entry) => (
            <li key={entry.id}>
              <span>{entry.title}</span>
              <span>{entry.dateLabel}</span>
            </li>
          ))}
        </ul>
      )}
      {otherEntries > 0 && (
        <p className="q-browser-export__more">{moreEntriesLine(otherEntries)}</p>
      )}
    </section>
  );
}
