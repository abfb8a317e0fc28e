import { CalendarDays, List } from 'lucide-react';
import { memo, useCallback, useEffect, useMemo, useState } from 'react';
import { SegmentedControl } from '../../ui/primitives/segmented';
import { useJournals } from '../store/use-journals';
import type { Entry, Journal } from '../records';
import { prepareSearch, searchIsReady } from '../search-index';
import { normaliseSearchText } from '../search-text';
import { journalColors } from '../vocabulary';
import { monthOf, type CalendarMonth } from './calendar-grid';
import { journalLooks } from './display';
import { shownJournalDescription, shownJournalName } from '../journal-names';
import { EntryList } from './EntryList';
import { FilterBar } from './FilterBar';
import { browserQuery, initialFilters, type BrowserFilters } from './filters';
import { JournalCalendar } from './JournalCalendar';
import { JournalList } from './JournalList';
import { JournalManager } from './JournalManager';
import { sameEntries } from './same-entries';
import {
  fillManagerForm,
  initialManagerForm,
  journalChanges,
  type ManagerForm,
} from './manager-form';
import { SelectionBar } from './SelectionBar';
import { allListedSelected, listedSelection, toggled } from './selection';
import { browserStrings } from './strings';
import './browser.css';

type BrowserView = 'calendar' | 'list';

interface FilledFrom {
  journal?: Journal;
  journals?: readonly Journal[];
}

function useViewOptions() {
  const { t } = browserStrings.useText();
  return useMemo(
    () => [
      {
        value: 'calendar' as const,
        label: (
          <>
            <CalendarDays size={15} strokeWidth={1.75} aria-hidden="true" />
            {t('heading.calendar')}
          </>
        ),
      },
      {
        value: 'list' as const,
        label: (
          <>
            <List size={15} strokeWidth={1.75} aria-hidden="true" />
            {t('heading.list')}
          </>
        ),
      },
    ],
    [t],
  );
}

function randomJournalColor(): string {
  return journalColors[Math.floor(Math.random() * journalColors.length)]!;
}

// The heading and the view switch draw again only when the journal or the view changes, not on
// every key typed into the search field.
const BrowserHeader = memo(function BrowserHeader({
  allJournals,
  journal,
  view,
  onView,
}: {
  allJournals: boolean;
  journal: Journal | undefined;
  view: BrowserView;
  onView(view: BrowserView): void;
}) {
  const { t, language } = browserStrings.useText();
  const viewOptions = useViewOptions();
  const description = journal && shownJournalDescription(journal, language);
  return (
    <header className="q-browser__header">
      <div className="q-browser__heading">
        <p className="q-eyebrow">{allJournals ? t('heading.allEntries') : t('heading.journal')}</p>
        <h1 className="q-display q-browser__title">
          {journal ? shownJournalName(journal, language) : t('heading.everything')}
        </h1>
        {description && <p className="q-browser__description">{description}</p>}
      </div>
      <SegmentedControl
        label={t('heading.view')}
        value={view}
        options={viewOptions}
        onValueChange={onView}
      />
    </header>
  );
});

/**
 * The journal browser: journals with their counts, a month calendar or a month-grouped list of
 * what passes the search and filters, bulk selection, and the journal manager. All of its state
 * lives here and is gone when the screen is left.
 */
export function JournalBrowser() {
  const store = useJournals();
  const {
    journals,
    entries,
    queryEntries,
    createJournal,
    updateJournal,
    deleteJournal,
    deleteEntries,
  } = store;
  const { t, language } = browserStrings.useText();

  const [selectedJournal, setSelectedJournal] = useState('all');
  const [view, setView] = useState<BrowserView>('calendar');
  const [managedId, setManagedIdState] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [filters, setFilters] = useState<BrowserFilters>(initialFilters);
  const [selecting, setSelecting] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const [confirming, setConfirming] = useState(false);
  const [month, setMonth] = useState<CalendarMonth>(() => monthOf(new Date()));
  const [selectedDay, setSelectedDay] = useState(() => new Date());
  // One object per day, so that drawing again within the day changes nothing for the calendar.
  const now = new Date();
  const todayKey = `${now.getFullYear()}-${now.getMonth()}-${now.getDate()}`;
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const today = useMemo(() => now, [todayKey]);

  // The manager's form outlives the journal it was filled from: fields a rule does not set keep
  // what they last held in this screen. It is filled again whenever the managed journal or the
  // journal list changes.
  const [form, setForm] = useState<ManagerForm>(() => initialManagerForm());
  const managed = managedId === null ? undefined : journals.find((item) => item.id === managedId);
  const [filledFrom, setFilledFrom] = useState<FilledFrom>({});
  if (managed && (filledFrom.journal !== managed || filledFrom.journals !== journals)) {
    setFilledFrom({ journal: managed, journals });
    // A built-in journal's name is filled as it is shown, in the interface language.
    setForm((previous) =>
      fillManagerForm(previous, { ...managed, name: shownJournalName(managed, language) }),
    );
  }
  // Opening the manager always starts from the journal as stored, even the same one again.
  const setManagedId = useCallback((id: string | null) => {
    setManagedIdState(id);
    setFilledFrom({});
  }, []);
  const closeManager = useCallback(() => setManagedId(null), [setManagedId]);

  // A key in the search field, like a journal or filter chosen, is drawn with its result in one
  // pass: the query takes a few milliseconds, while a second pass would repaint the screen a
  // second time, which in the desktop window costs more than the query itself.
  const wanted = useMemo(
    () => ({ journalId: selectedJournal, search, filters }),
    [selectedJournal, search, filters],
  );
  // Searching needs every entry's search text. They are made in short slices once the screen is
  // drawn; a search typed before they are all there keeps the last result until they are, rather
  // than making them all inside one keystroke.
  const [searchReadyFor, setSearchReadyFor] = useState<readonly Entry[] | null>(null);
  useEffect(() => {
    if (searchIsReady(entries)) return;
    let live = true;
    void prepareSearch(entries).then(() => {
      if (live) setSearchReadyFor(entries);
    });
    return () => {
      live = false;
    };
  }, [entries]);
  const searchRuns =
    normaliseSearchText(wanted.search) === '' ||
    searchReadyFor === entries ||
    searchIsReady(entries);
  const [lastRun, setLastRun] = useState(wanted);
  if (searchRuns && lastRun !== wanted) setLastRun(wanted);
  const shown = searchRuns ? wanted : lastRun;
  const result = useMemo(
    () => queryEntries(browserQuery(shown.journalId, shown.search, shown.filters)),
    [queryEntries, shown],
  );
  // A result that lists the same entries as the one drawn is that one: the calendar or the list
  // then has nothing to draw again (early keys over a long journal find every entry, and keys
  // after a search that found nothing keep finding nothing).
  const [kept, setKept] = useState(result.entries);
  const listed = sameEntries(kept, result.entries) ? kept : result.entries;
  if (listed !== kept) setKept(listed);

  const looks = useMemo(() => journalLooks(journals, language), [journals, language]);
  const counts = useMemo(() => {
    const byJournal = new Map<string, number>();
    for (const entry of entries)
      byJournal.set(entry.journalId, (byJournal.get(entry.journalId) ?? 0) + 1);
    return byJournal;
  }, [entries]);

  const chosen = useMemo(() => listedSelection(listed, selected), [listed, selected]);
  const everySelected = useMemo(() => allListedSelected(listed, selected), [listed, selected]);

  const selectJournal = useCallback(
    (journalId: string) => {
      setSelectedJournal(journalId);
      setManagedId(null);
    },
    [setManagedId],
  );

  const newJournal = useCallback(() => {
    const journal = createJournal({
      name: t('journals.untitled'),
      color: randomJournalColor(),
      autoRule: { kind: 'manual' },
    });
    setSelectedJournal(journal.id);
    setManagedId(journal.id);
  }, [createJournal, setManagedId, t]);

  const toggle = useCallback((id: string) => {
    setSelected((current) => toggled(current, id));
    setConfirming(false);
  }, []);

  const selectDay = useCallback((day: Date) => {
    setSelectedDay(day);
    setMonth((current) =>
      current.year === day.getFullYear() && current.month === day.getMonth()
        ? current
        : monthOf(day),
    );
  }, []);

  const showToday = useCallback(() => {
    const now = new Date();
    setMonth(monthOf(now));
    setSelectedDay(now);
  }, []);

  const leaveSelection = useCallback(() => {
    setSelected(new Set());
    setSelecting(false);
    setConfirming(false);
  }, []);

  const manage = useCallback((item: Journal) => setManagedId(item.id), [setManagedId]);
  const clear = useCallback(() => {
    setSearch('');
    setFilters(initialFilters);
  }, []);

  // The bar is handed to the list as an element: kept while nothing it shows changes, the list
  // need not draw again on a keystroke whose result is not ready yet.
  const bar = useMemo(
    () => (
      <SelectionBar
        selecting={selecting}
        count={chosen.length}
        allSelected={everySelected}
        confirming={confirming}
        onSelecting={(on) => (on ? setSelecting(true) : leaveSelection())}
        onSelectAll={() => {
          setSelected(new Set(listed.map((entry) => entry.id)));
          setConfirming(false);
        }}
        onClearAll={() => {
          setSelected(new Set());
          setConfirming(false);
        }}
        onDelete={() => setConfirming(true)}
        onCancelDelete={() => setConfirming(false)}
        onConfirmDelete={() => {
          // Exactly the entries counted: selected and listed right now.
          deleteEntries(chosen.map((entry) => entry.id));
          leaveSelection();
        }}
      />
    ),
    [selecting, chosen, everySelected, confirming, listed, leaveSelection, deleteEntries],
  );

  const chooseView = useCallback(
    (next: BrowserView) => {
      setView(next);
      setManagedId(null);
    },
    [setManagedId],
  );

  const journal =
    selectedJournal === 'all' ? undefined : journals.find((item) => item.id === selectedJournal);

  return (
    <div className="q-browser">
      <JournalList
        journals={journals}
        counts={counts}
        total={entries.length}
        selected={selectedJournal}
        onSelect={selectJournal}
        onManage={manage}
        onNewJournal={newJournal}
      />

      <div className="q-browser__main">
        <BrowserHeader
          allJournals={selectedJournal === 'all'}
          journal={journal}
          view={view}
          onView={chooseView}
        />

        <FilterBar
          search={search}
          onSearch={setSearch}
          filters={filters}
          onFilters={setFilters}
          onClear={clear}
          shown={result.total}
          total={entries.length}
        />

        <div className={`q-browser__body q-browser__body--${view}`}>
          {view === 'calendar' ? (
            <JournalCalendar
              entries={listed}
              order={
                shown.filters.sort === 'newest' || shown.filters.sort === 'oldest'
                  ? shown.filters.sort
                  : 'other'
              }
              looks={looks}
              month={month}
              selectedDay={selectedDay}
              today={today}
              onMonth={setMonth}
              onDay={selectDay}
              onToday={showToday}
            />
          ) : (
            <EntryList
              entries={listed}
              looks={looks}
              search={shown.search}
              selecting={selecting}
              selected={selected}
              onToggle={toggle}
              scrollKey={`${shown.journalId}\n${shown.search}\n${JSON.stringify(shown.filters)}`}
              onNewJournal={newJournal}
              bar={bar}
            />
          )}
        </div>
      </div>

      {managed && (
        <JournalManager
          key={managed.id}
          journal={managed}
          journals={journals}
          form={form}
          onForm={setForm}
          onClose={closeManager}
          onSave={() => {
            const changes = journalChanges(managed, form);
            // A built-in name left as shown stays as stored, whatever the language.
            if (changes.name === shownJournalName(managed, language)) changes.name = managed.name;
            updateJournal(managed.id, changes);
            setManagedId(null);
          }}
          onMoveAndDelete={(targetId) => {
            deleteJournal(managed.id, targetId);
            // The journal being shown is gone: show everything rather than an empty page.
            if (selectedJournal === managed.id) setSelectedJournal('all');
            setManagedId(null);
          }}
        />
      )}
    </div>
  );
}
