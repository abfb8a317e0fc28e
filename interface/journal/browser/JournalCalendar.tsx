import { Link } from '@tanstack/react-router';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { memo, useEffect, useMemo, useRef, type KeyboardEvent } from 'react';
import { excerptOf } from '../body-text';
import type { Entry } from '../records';
import { entryPlainText } from '../search';
import {
  calendarDays,
  dayAfterKey,
  dayKey,
  entriesOnDay,
  gridEntries,
  isCalendarKey,
  sameDay,
  shiftMonth,
  type CalendarMonth,
  type ListOrder,
} from './calendar-grid';
import { formatNumber } from '../../ui';
import {
  lookOf,
  monthDay,
  monthYear,
  shownTitle,
  weekdayMonthDay,
  weekdayNames,
  type JournalLook,
} from './display';
import { FlagBadges, JournalDot } from './FlagBadges';
import { sameEntries } from './same-entries';
import { browserStrings } from './strings';
import { warmOnRest } from './warm-on-rest';

interface JournalCalendarProps {
  /** The result list. */
  entries: readonly Entry[];
  /** How the result list is sorted. */
  order: ListOrder;
  looks: ReadonlyMap<string, JournalLook>;
  month: CalendarMonth;
  selectedDay: Date;
  today: Date;
  onMonth(month: CalendarMonth): void;
  /** Selects a day; a day of another month also shows that month. */
  onDay(day: Date): void;
  onToday(): void;
}

interface DayCellProps {
  day: Date;
  entries: readonly Entry[];
  inMonth: boolean;
  isToday: boolean;
  isSelected: boolean;
  /** The grid's one Tab stop; the arrow keys move between the days. */
  tabStop: boolean;
  looks: ReadonlyMap<string, JournalLook>;
  onDay(day: Date): void;
}

const DayCell = memo(function DayCell({
  day,
  entries,
  inMonth,
  isToday,
  isSelected,
  tabStop,
  looks,
  onDay,
}: DayCellProps) {
  const { t, plural, language } = browserStrings.useText();
  const shown = inMonth ? entries : [];
  const classes = [
    'q-calendar__cell',
    inMonth ? '' : 'is-outside',
    isSelected ? 'is-selected' : '',
    isToday ? 'is-today' : '',
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <button
      type="button"
      className={classes}
      aria-label={`${monthDay(day, language)}, ${plural('calendar.entries', entries.length)}`}
      aria-pressed={isSelected}
      aria-current={isToday ? 'date' : undefined}
      tabIndex={tabStop ? 0 : -1}
      data-day={dayKey(day)}
      onClick={() => onDay(day)}
    >
      <span className="q-calendar__cell-head">
        <span className="q-calendar__day-number">{day.getDate()}</span>
        {shown.length > 0 && <span className="q-calendar__count">{shown.length}</span>}
      </span>
      {shown.slice(0, 2).map((entry, index) => (
        <span key={`${entry.id}:${index}`} className="q-calendar__title">
          <JournalDot color={lookOf(looks, entry.journalId).color} />
          <span className="q-calendar__title-text">
            {shownTitle(entry.title, t('list.untitled'))}
          </span>
        </span>
      ))}
      {shown.length > 2 && (
        <span className="q-calendar__more">
          {t('calendar.more', { count: formatNumber(language, shown.length - 2) })}
        </span>
      )}
      {inMonth && isSelected && shown.length === 0 && (
        <span className="q-calendar__none">{t('calendar.noEntries')}</span>
      )}
    </button>
  );
}, sameCell);

// A new result mostly leaves a day's entries as they were: such a day is not drawn again.
function sameCell(previous: DayCellProps, next: DayCellProps): boolean {
  return (
    previous.day === next.day &&
    previous.inMonth === next.inMonth &&
    previous.isToday === next.isToday &&
    previous.isSelected === next.isSelected &&
    previous.tabStop === next.tabStop &&
    previous.looks === next.looks &&
    previous.onDay === next.onDay &&
    sameEntries(previous.entries, next.entries)
  );
}

/** The month grid: six weeks from the Monday on or before the 1st. */
export const JournalCalendar = memo(function JournalCalendar({
  entries,
  order,
  looks,
  month,
  selectedDay,
  today,
  onMonth,
  onDay,
  onToday,
}: JournalCalendarProps) {
  const { t, language } = browserStrings.useText();
  const weekdays = useMemo(() => weekdayNames(language), [language]);
  const days = useMemo(() => calendarDays(month), [month]);
  const byDay = useMemo(() => gridEntries(entries, month, order), [entries, month, order]);
  const dayEntries = useMemo(
    () => entriesOnDay(entries, selectedDay, order),
    [entries, selectedDay, order],
  );
  const none: readonly Entry[] = [];
  // The selected day is the grid's Tab stop while it is on the grid; else the month's first day.
  const selectedOnGrid = days.some((day) => sameDay(day, selectedDay));
  const stop = selectedOnGrid ? selectedDay : new Date(month.year, month.month, 1);

  // A day reached with a key takes the focus once it is drawn (in its month, if that changed).
  const grid = useRef<HTMLDivElement>(null);
  const focusSelected = useRef(false);
  useEffect(() => {
    if (!focusSelected.current) return;
    focusSelected.current = false;
    grid.current?.querySelector<HTMLElement>(`[data-day="${dayKey(selectedDay)}"]`)?.focus();
  }, [selectedDay, month]);
  const onGridKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.altKey || event.ctrlKey || event.metaKey || !isCalendarKey(event.key)) return;
    const from = event.target instanceof HTMLElement ? event.target.dataset.day : undefined;
    if (!from) return;
    event.preventDefault();
    const [y, m, d] = from.split('-').map(Number) as [number, number, number];
    focusSelected.current = true;
    onDay(dayAfterKey(new Date(y, m, d), event.key, event.shiftKey));
  };

  return (
    <div className="q-calendar-view">
      <section className="q-calendar" aria-label={t('calendar.label')}>
        <header className="q-calendar__head">
          <h2 className="q-calendar__title-month" aria-live="polite">
            {monthYear(month.year, month.month, language)}
          </h2>
          <div className="q-calendar__nav">
            <button
              type="button"
              className="q-icon-button"
              aria-label={t('calendar.previousMonth')}
              onClick={() => onMonth(shiftMonth(month, -1))}
            >
              <ChevronLeft size={17} strokeWidth={1.75} aria-hidden="true" />
            </button>
            <button type="button" className="q-calendar__today" onClick={onToday}>
              {t('calendar.today')}
            </button>
            <button
              type="button"
              className="q-icon-button"
              aria-label={t('calendar.nextMonth')}
              onClick={() => onMonth(shiftMonth(month, 1))}
            >
              <ChevronRight size={17} strokeWidth={1.75} aria-hidden="true" />
            </button>
          </div>
        </header>
        <div
          ref={grid}
          className="q-calendar__grid"
          onKeyDown={onGridKey}
          role="group"
          aria-label={t('calendar.days')}
          aria-describedby="q-calendar-keys"
        >
          <p id="q-calendar-keys" className="q-visually-hidden">
            {t('calendar.keys')}
          </p>
          <div className="q-calendar__weekdays" aria-hidden="true">
            {weekdays.map((weekday) => (
              <span key={weekday} className="q-calendar__weekday">
                {weekday}
              </span>
            ))}
          </div>
          {[0, 1, 2, 3, 4, 5].map((week) => (
            <div key={week} className="q-calendar__week">
              {days.slice(week * 7, week * 7 + 7).map((day) => (
                <DayCell
                  key={dayKey(day)}
                  day={day}
                  entries={byDay.get(dayKey(day)) ?? none}
                  inMonth={day.getMonth() === month.month}
                  isToday={sameDay(day, today)}
                  isSelected={sameDay(day, selectedDay)}
                  tabStop={sameDay(day, stop)}
                  looks={looks}
                  onDay={onDay}
                />
              ))}
            </div>
          ))}
        </div>
      </section>
      <DayPanel day={selectedDay} entries={dayEntries} looks={looks} />
    </div>
  );
});

interface DayPanelProps {
  day: Date;
  entries: readonly Entry[];
  looks: ReadonlyMap<string, JournalLook>;
}

const DayPanel = memo(
  function DayPanel({ day, entries, looks }: DayPanelProps) {
    const { t, plural, language } = browserStrings.useText();
    return (
      <aside className="q-day-panel" aria-label={t('day.label')}>
        <p className="q-eyebrow">{t('day.label')}</p>
        <h2 className="q-day-panel__date">{weekdayMonthDay(day, language)}</h2>
        <p className="q-day-panel__count">{plural('calendar.entries', entries.length)}</p>
        {entries.length === 0 ? (
          <div className="q-day-panel__empty">
            <p className="q-day-panel__empty-title">{t('day.nothing')}</p>
            <p className="q-day-panel__empty-line">{t('day.nothingLine')}</p>
          </div>
        ) : (
          <ul className="q-day-panel__list">
            {entries.map((entry, index) => {
              const look = lookOf(looks, entry.journalId);
              const excerpt = excerptOf(entryPlainText(entry), 180);
              return (
                <li key={`${entry.id}:${index}`}>
                  <Link
                    to="/entry/$entryId"
                    params={{ entryId: entry.id }}
                    className="q-day-entry"
                    {...warmOnRest(entry.body)}
                  >
                    <span className="q-day-entry__head">
                      <JournalDot color={look.color} />
                      <span className="q-day-entry__title">
                        {shownTitle(entry.title, t('list.untitled'))}
                      </span>
                    </span>
                    <span className="q-day-entry__meta">
                      <span className="q-day-entry__journal">
                        {look.name || t('journals.fallbackName')}
                      </span>
                      <FlagBadges entry={entry} />
                    </span>
                    <span className={`q-day-entry__excerpt${excerpt ? '' : ' is-empty'}`}>
                      {excerpt || t('day.noPreview')}
                    </span>
                  </Link>
                </li>
              );
            })}
          </ul>
        )}
      </aside>
    );
  },
  (previous, next) =>
    previous.day === next.day &&
    previous.looks === next.looks &&
    sameEntries(previous.entries, next.entries),
);
