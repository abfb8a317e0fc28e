import { Link } from '@tanstack/react-router';
import { Check, Plus } from 'lucide-react';
import {
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import { groupByMonth } from '../month-groups';
import type { Entry } from '../records';
import { searchExcerpt } from '../search';
import { entryTime } from '../entry-memo';
import { localeOf } from '../../ui';
import { capitalised, lookOf, shortDate, shownTitle, type JournalLook } from './display';
import { FlagBadges, JournalDot } from './FlagBadges';
import { layoutRows, rowsBetween, visibleRange } from './list-rows';
import { browserStrings } from './strings';
import { warmOnRest } from './warm-on-rest';

// Rows drawn beyond each edge of the viewport, so a quick scroll never shows blank space.
const overscanPixels = 420;
// The drawn range moves in steps of this many rows, so scrolling redraws the list now and then
// rather than at every row.
const rangeStep = 6;
// How long the scroll thumb stays after the list stops moving.
const thumbShownMs = 1200;

interface EntryRowProps {
  entry: Entry;
  top: number;
  height: number;
  look: JournalLook;
  search: string;
  selecting: boolean;
  isSelected: boolean;
  onToggle(id: string): void;
}

const EntryRow = memo(function EntryRow({
  entry,
  top,
  height,
  look,
  search,
  selecting,
  isSelected,
  onToggle,
}: EntryRowProps) {
  const { t, language } = browserStrings.useText();
  const title = shownTitle(entry.title, t('list.untitled'));
  const excerpt = searchExcerpt(entry, search);
  const body = (
    <>
      <span className="q-entry-row__head">
        <span className="q-entry-row__title">{title}</span>
        <FlagBadges entry={entry} />
        <span className="q-entry-row__date">{shortDate(new Date(entryTime(entry)), language)}</span>
      </span>
      {excerpt && <span className="q-entry-row__excerpt">{excerpt}</span>}
    </>
  );
  const style = { transform: `translateY(${top}px)`, height };
  if (!selecting) {
    return (
      <div className="q-entry-row" style={style}>
        <Link
          to="/entry/$entryId"
          params={{ entryId: entry.id }}
          className="q-entry-row__card"
          {...warmOnRest(entry.body)}
        >
          <JournalDot color={look.color} className="q-entry-row__dot" />
          <span className="q-entry-row__body">{body}</span>
        </Link>
      </div>
    );
  }
  return (
    <div className="q-entry-row" style={style}>
      <div
        className={`q-entry-row__card is-selectable${isSelected ? ' is-selected' : ''}`}
        onClick={() => onToggle(entry.id)}
      >
        <button
          type="button"
          className={`q-entry-row__select${isSelected ? ' is-selected' : ''}`}
          aria-label={t(isSelected ? 'list.deselect' : 'list.select', { title })}
          aria-pressed={isSelected}
          style={isSelected ? undefined : { borderColor: look.color }}
          onClick={(event) => {
            event.stopPropagation();
            onToggle(entry.id);
          }}
        >
          {isSelected ? (
            <Check size={13} strokeWidth={2.5} aria-hidden="true" />
          ) : (
            <JournalDot color={look.color} />
          )}
        </button>
        <span className="q-entry-row__body">{body}</span>
      </div>
    </div>
  );
});

interface EntryListProps {
  /** The result list, in result order. */
  entries: readonly Entry[];
  looks: ReadonlyMap<string, JournalLook>;
  search: string;
  selecting: boolean;
  selected: ReadonlySet<string>;
  onToggle(id: string): void;
  /** Changes whenever the query changes, to start again from the top. */
  scrollKey: string;
  /** Drawn above the rows. */
  bar: ReactNode;
  onNewJournal(): void;
}

/** The month-grouped list. Only the rows on screen are in the page. */
export const EntryList = memo(function EntryList({
  entries,
  looks,
  search,
  selecting,
  selected,
  onToggle,
  scrollKey,
  bar,
  onNewJournal,
}: EntryListProps) {
  const { t, language } = browserStrings.useText();
  const layout = useMemo(
    () => layoutRows(groupByMonth(entries, localeOf(language))),
    [entries, language],
  );
  const scroller = useRef<HTMLDivElement>(null);
  const [range, setRange] = useState<[number, number]>([0, 0]);

  const measure = useCallback(() => {
    const element = scroller.current;
    if (!element) return;
    const [first, last] = visibleRange(
      layout,
      element.scrollTop,
      element.clientHeight || window.innerHeight,
      overscanPixels,
    );
    const start = Math.floor(first / rangeStep) * rangeStep;
    const end = Math.min(layout.rowCount, Math.ceil(last / rangeStep) * rangeStep);
    setRange((current) => (current[0] === start && current[1] === end ? current : [start, end]));
  }, [layout]);

  useLayoutEffect(measure, [measure]);

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => measure());
    observer.observe(element);
    return () => observer.disconnect();
  }, [measure]);

  useEffect(() => {
    if (scroller.current) scroller.current.scrollTop = 0;
  }, [scrollKey]);

  // While the list moves, rows passing under a resting pointer would each start their hover
  // transitions; the rows ignore the pointer until scrolling stops.
  const scrollRest = useRef<number | undefined>(undefined);
  const thumbRest = useRef<number | undefined>(undefined);
  const onScroll = useCallback(() => {
    measure();
    const element = scroller.current;
    if (!element) return;
    element.classList.add('is-scrolling', 'shows-scrollbar');
    window.clearTimeout(scrollRest.current);
    scrollRest.current = window.setTimeout(() => element.classList.remove('is-scrolling'), 160);
    window.clearTimeout(thumbRest.current);
    thumbRest.current = window.setTimeout(
      () => element.classList.remove('shows-scrollbar'),
      thumbShownMs,
    );
  }, [measure]);
  useEffect(
    () => () => {
      window.clearTimeout(scrollRest.current);
      window.clearTimeout(thumbRest.current);
    },
    [],
  );

  if (entries.length === 0) {
    return (
      <div className="q-list-empty">
        <p className="q-list-empty__text">{t('list.empty')}</p>
        <button type="button" className="q-button q-button--primary" onClick={onNewJournal}>
          <Plus size={16} strokeWidth={2} aria-hidden="true" />
          {t('journals.newJournal')}
        </button>
      </div>
    );
  }

  const visible = rowsBetween(layout, range[0], range[1]);
  return (
    <div className="q-list-view">
      {bar}
      <div
        className="q-list"
        ref={scroller}
        onScroll={onScroll}
        aria-label={t('list.label')}
        role="region"
      >
        <div className="q-list__space" style={{ height: layout.height }}>
          {visible.map((row) =>
            row.kind === 'month' ? (
              <h3
                key={row.key}
                className="q-list__month"
                style={{ transform: `translateY(${row.top}px)`, height: row.height }}
              >
                {capitalised(row.label, language)}
              </h3>
            ) : (
              <EntryRow
                key={row.key}
                entry={row.entry}
                top={row.top}
                height={row.height}
                look={lookOf(looks, row.entry.journalId)}
                search={search}
                selecting={selecting}
                isSelected={selected.has(row.entry.id)}
                onToggle={onToggle}
              />
            ),
          )}
        </div>
      </div>
    </div>
  );
});
