import {
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
  Outlet,
  RouterProvider,
} from '@tanstack/react-router';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { JournalsProvider } from '../store/journals-provider';
import type { Entry, Journal } from '../records';
import { entry, journal, local } from '../testing/fixtures';
import { FilterBar } from './FilterBar';
import { initialFilters } from './filters';
import { JournalBrowser } from './JournalBrowser';
import type * as SearchIndex from '../search-index';

// The search preparation runs as the test says, so that a keystroke can land before it is done.
const preparation = vi.hoisted(() => ({ release: null as null | (() => void) }));
vi.mock('../search-index', async (importOriginal) => {
  const actual = await importOriginal<typeof SearchIndex>();
  return {
    ...actual,
    prepareSearch: (entries: readonly Entry[]) =>
      new Promise<void>((resolve) => {
        preparation.release = () => void actual.prepareSearch(entries).then(resolve);
      }),
  };
});

const journalsKey = 'norv.journals.v1';
const entriesKey = 'norv.entries.v1';

function openBrowser(journals: Journal[], entries: Entry[]) {
  localStorage.setItem(journalsKey, JSON.stringify(journals));
  localStorage.setItem(entriesKey, JSON.stringify(entries));
  const root = createRootRoute({
    component: () => (
      <JournalsProvider>
        <Outlet />
      </JournalsProvider>
    ),
  });
  const browser = createRoute({
    getParentRoute: () => root,
    path: '/journal',
    component: JournalBrowser,
  });
  const entryRoute = createRoute({ getParentRoute: () => root, path: '/entry/$entryId' });
  const router = createRouter({
    routeTree: root.addChildren([browser, entryRoute]),
    history: createMemoryHistory({ initialEntries: ['/journal'] }),
  });
  render(<RouterProvider router={router} />);
  return router;
}

const stored = <T,>(key: string) => JSON.parse(localStorage.getItem(key) ?? 'null') as T;

const everyday = journal('everyday', { kind: 'manual' }, true);
const trips: Journal = { ...journal('j-trips', { kind: 'manual' }), name: 'Trips' };

// Whole-screen renders in jsdom are slow on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('filter bar', () => {
  const noop = () => {};
  const renderBar = (search: string, filters = initialFilters, onFilters = noop) =>
    render(
      <FilterBar
        search={search}
        onSearch={noop}
        filters={filters}
        onFilters={onFilters}
        onClear={noop}
        shown={3}
        total={10}
      />,
    );

  it('badges only filters, and offers Clear for a search text alone', () => {
    renderBar('rain');
    expect(screen.queryByTestId('filter-badge')).toBeNull();
    expect(screen.getByRole('button', { name: 'Clear' })).toBeTruthy();
    expect(
      screen.getByText(
        'Showing 3 of 10 entries. Private, locked, and AI-excluded entries are always labeled.',
      ),
    ).toBeTruthy();
  });

  it('badges the sort alone as one filter, and Reset keeps the search text', () => {
    const onFilters = vi.fn();
    renderBar('', { ...initialFilters, sort: 'updatedNewest', privacy: 'private' }, onFilters);
    expect(screen.getByTestId('filter-badge').textContent).toBe('2');
    expect(screen.getByRole('button', { name: 'Clear' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Filters, 2 active' }));
    fireEvent.click(screen.getByRole('button', { name: 'Reset' }));
    expect(onFilters).toHaveBeenCalledWith(initialFilters);
  });

  it('shows neither badge nor Clear with nothing set', () => {
    renderBar('   ');
    expect(screen.queryByTestId('filter-badge')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
  });
});

describe('journal manager', () => {
  it('keeps the year field to digits and saves an emptied one as this year', async () => {
    openBrowser([everyday, trips], []);
    fireEvent.click(await screen.findByRole('button', { name: 'Manage Trips' }));
    const manager = screen.getByRole('dialog', { name: 'Manage journal' });
    fireEvent.click(within(manager).getByRole('radio', { name: 'By year' }));
    const year = within(manager).getByRole('textbox', { name: 'Auto-rule year' });
    expect((year as HTMLInputElement).value).toBe(String(new Date().getFullYear()));

    fireEvent.change(year, { target: { value: '19x9' } });
    expect((year as HTMLInputElement).value).toBe('199');
    fireEvent.change(year, { target: { value: '1999' } });
    fireEvent.click(within(manager).getByRole('button', { name: 'Save' }));
    expect(stored<Journal[]>(journalsKey)[1]!.autoRule).toEqual({ kind: 'year', year: 1999 });

    fireEvent.click(screen.getByRole('button', { name: 'Manage Trips' }));
    const again = screen.getByRole('textbox', { name: 'Auto-rule year' });
    expect((again as HTMLInputElement).value).toBe('1999');
    fireEvent.change(again, { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(stored<Journal[]>(journalsKey)[1]!.autoRule).toEqual({
      kind: 'year',
      year: new Date().getFullYear(),
    });
    expect(screen.queryByRole('dialog', { name: 'Manage journal' })).toBeNull();
  });

  it('makes the calendar one Tab stop that the keys walk, month to month', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 0, 31, 12) });
    try {
      openBrowser([everyday], []);
      const grid = await screen.findByRole('group', { name: 'Days' });
      const stops = () =>
        within(grid)
          .getAllByRole('button')
          .filter((cell) => cell.tabIndex === 0);
      expect(stops().map((cell) => cell.getAttribute('aria-label'))).toEqual([
        'January 31, 0 entries',
      ]);
      fireEvent.keyDown(stops()[0]!, { key: 'ArrowRight' });
      // February 1st: the month follows and the new day holds the focus and the Tab stop.
      expect(screen.getByRole('heading', { level: 2, name: 'February 2026' })).toBeTruthy();
      expect(document.activeElement?.getAttribute('aria-label')).toBe('February 1, 0 entries');
      expect(stops()).toEqual([document.activeElement]);
      fireEvent.keyDown(document.activeElement!, { key: 'PageUp' });
      expect(document.activeElement?.getAttribute('aria-label')).toBe('January 1, 0 entries');
      fireEvent.keyDown(document.activeElement!, { key: 'End' });
      expect(document.activeElement?.getAttribute('aria-label')).toBe('January 4, 0 entries');
      expect(screen.getByRole('heading', { level: 2, name: /January 4/ })).toBeTruthy();
    } finally {
      vi.useRealTimers();
    }
  });

  it('creates "Untitled journal", opens it, and keeps the name when saved blank', async () => {
    openBrowser([everyday], []);
    fireEvent.click(await screen.findByRole('button', { name: 'New journal' }));
    const name = screen.getByRole('textbox', { name: 'Journal name' }) as HTMLInputElement;
    expect(name.value).toBe('Untitled journal');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Untitled journal');
    fireEvent.change(name, { target: { value: '  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(stored<Journal[]>(journalsKey).map((item) => item.name)).toEqual([
      'everyday',
      'Untitled journal',
    ]);
  });

  it('moves entries to the chosen journal and deletes; the default has no delete section', async () => {
    openBrowser(
      [everyday, trips],
      [entry({ journalId: 'j-trips' }), entry({ journalId: 'j-trips' })],
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Manage everyday' }));
    expect(screen.queryByRole('button', { name: 'Delete this journal…' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Manage Trips' }));
    fireEvent.click(screen.getByRole('button', { name: 'Delete this journal…' }));
    fireEvent.click(screen.getByRole('button', { name: 'Move & delete' }));
    expect(stored<Journal[]>(journalsKey).map((item) => item.id)).toEqual(['everyday']);
    expect(stored<Entry[]>(entriesKey).map((item) => item.journalId)).toEqual([
      'everyday',
      'everyday',
    ]);
    const all = screen.getByRole('button', { name: /^everyday/ });
    expect(all.textContent).toContain('2');
  });
});

describe('list', () => {
  it('deletes exactly the selected entries still listed', async () => {
    const entries = [
      entry({ title: 'Rain one', date: local(2026, 2, 3) }),
      entry({ title: 'Rain two', date: local(2026, 2, 2) }),
      entry({ title: 'Sun three', date: local(2026, 2, 1) }),
      entry({ title: 'Untouched', date: local(2026, 1, 1) }),
    ];
    openBrowser([everyday], entries);
    fireEvent.click(await screen.findByRole('radio', { name: 'List' }));
    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    for (const title of ['Rain one', 'Rain two', 'Sun three']) {
      fireEvent.click(screen.getByRole('button', { name: `Select ${title}` }));
    }
    expect(screen.getByText('3 selected')).toBeTruthy();
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search entries' }), {
      target: { value: 'rain' },
    });
    expect(screen.getByText('2 selected')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Delete 2' })));
    expect(stored<Entry[]>(entriesKey).map((item) => item.title)).toEqual([
      'Sun three',
      'Untouched',
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(screen.getByText('Select entries when you want to make changes in bulk.')).toBeTruthy();
    expect(screen.getByText('Sun three')).toBeTruthy();
  });

  it('keeps the last result while a long journal is made ready for search, then shows the search', async () => {
    const entries = Array.from({ length: 400 }, (_, at) =>
      entry({ title: at === 123 ? 'The lighthouse' : `Day ${at}`, date: local(2025, 0, 1 + at) }),
    );
    openBrowser([everyday], entries);
    fireEvent.click(await screen.findByRole('radio', { name: 'List' }));
    const line = (shown: number) =>
      `Showing ${shown} of 400 entries. Private, locked, and AI-excluded entries are always labeled.`;
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search entries' }), {
      target: { value: 'lighthouse' },
    });
    expect(screen.getByRole('searchbox', { name: 'Search entries' })).toHaveProperty(
      'value',
      'lighthouse',
    );
    expect(screen.getByText(line(400))).toBeTruthy();
    await act(async () => preparation.release?.());
    expect(await screen.findByText(line(1))).toBeTruthy();
    expect(screen.getByText('The lighthouse')).toBeTruthy();
  });

  it('shows stored markup as text and never as elements', async () => {
    openBrowser(
      [everyday],
      [
        entry({
          title: '<img src=x onerror="window.__hit=1">',
          body: '<p>safe <b>bold</b></p><script>window.__hit=2</script><a href="javascript:window.__hit=3">link</a>',
          date: new Date().toISOString(),
        }),
      ],
    );
    const panel = await screen.findByRole('complementary', { name: 'Selected day' });
    expect(within(panel).getByText('<img src=x onerror="window.__hit=1">')).toBeTruthy();
    expect(within(panel).getByText('safe bold link')).toBeTruthy();
    fireEvent.click(screen.getByRole('radio', { name: 'List' }));
    expect(
      document.querySelectorAll('main img, [role="region"] img, script, a[href^="javascript"]'),
    ).toHaveLength(0);
    expect(document.body.querySelectorAll('img')).toHaveLength(0);
  });
});
