import { Search, SlidersHorizontal, X } from 'lucide-react';
import { Popover, Select } from '../../ui';
import { DateField } from '../../ui/primitives/date-field';
import {
  activeFilterCount,
  aiAccessOptions,
  canClear,
  initialFilters,
  lockStateOptions,
  privacyOptions,
  sortOptions,
  type BrowserFilters,
  type ChoiceOption,
} from './filters';

interface FilterBarProps {
  search: string;
  onSearch(text: string): void;
  filters: BrowserFilters;
  onFilters(filters: BrowserFilters): void;
  /** Clears the search text and every filter. */
  onClear(): void;
  shown: number;
  total: number;
}

function Choice<K extends 'privacy' | 'aiAccess' | 'lockState' | 'sort'>({
  name,
  label,
  options,
  filters,
  onFilters,
}: {
  name: K;
  label: string;
  options: readonly ChoiceOption<BrowserFilters[K]>[];
  filters: BrowserFilters;
  onFilters(filters: BrowserFilters): void;
}) {
  return (
    <div className="q-filters__field">
      <span className="q-filters__label" aria-hidden="true">
        {label}
      </span>
      <Select
        label={label}
        value={filters[name]}
        options={options}
        onValueChange={(value) => onFilters({ ...filters, [name]: value })}
      />
    </div>
  );
}

/** The search field, the filter panel, "Clear" and the line that says what is shown. */
export function FilterBar({
  search,
  onSearch,
  filters,
  onFilters,
  onClear,
  shown,
  total,
}: FilterBarProps) {
  const count = activeFilterCount(filters);
  return (
    <div className="q-filterbar">
      <div className="q-filterbar__row">
        <label className="q-search">
          <Search size={16} strokeWidth={1.75} aria-hidden="true" />
          <input
            type="search"
            className="q-search__input"
            placeholder="Search entries"
            aria-label="Search entries"
            value={search}
            onChange={(event) => onSearch(event.target.value)}
            spellCheck={false}
            autoComplete="off"
          />
        </label>
        <Popover
          align="end"
          label="Filters"
          className="q-filters"
          trigger={
            <button
              type="button"
              className={`q-filterbar__button${count > 0 ? ' is-active' : ''}`}
              aria-label={count > 0 ? `Filters, ${count} active` : 'Filters'}
            >
              <SlidersHorizontal size={15} strokeWidth={1.75} aria-hidden="true" />
              Filters
              {count > 0 && (
                <span className="q-filterbar__badge" data-testid="filter-badge">
                  {count}
                </span>
              )}
            </button>
          }
        >
          <div className="q-filters__head">
            <div>
              <h2 className="q-filters__title">Filters</h2>
              <p className="q-filters__line">Narrow the journal without crowding the page.</p>
            </div>
            {count > 0 && (
              <button
                type="button"
                className="q-button q-button--quiet q-filters__reset"
                onClick={() => onFilters(initialFilters)}
              >
                Reset
              </button>
            )}
          </div>
          <div className="q-filters__grid">
            <div className="q-filters__field">
              <span className="q-filters__label" aria-hidden="true">
                From
              </span>
              <DateField
                label="From"
                value={filters.from}
                onChange={(from) => onFilters({ ...filters, from })}
              />
            </div>
            <div className="q-filters__field">
              <span className="q-filters__label" aria-hidden="true">
                To
              </span>
              <DateField
                label="To"
                value={filters.to}
                onChange={(to) => onFilters({ ...filters, to })}
              />
            </div>
            <Choice
              name="privacy"
              label="Privacy"
              options={privacyOptions}
              filters={filters}
              onFilters={onFilters}
            />
            <Choice
              name="aiAccess"
              label="AI access"
              options={aiAccessOptions}
              filters={filters}
              onFilters={onFilters}
            />
            <Choice
              name="lockState"
              label="Lock state"
              options={lockStateOptions}
              filters={filters}
              onFilters={onFilters}
            />
            <Choice
              name="sort"
              label="Sort"
              options={sortOptions}
              filters={filters}
              onFilters={onFilters}
            />
          </div>
        </Popover>
        {canClear(search, filters) && (
          <button type="button" className="q-filterbar__clear" onClick={onClear}>
            <X size={14} strokeWidth={2} aria-hidden="true" />
            Clear
          </button>
        )}
      </div>
      <p className="q-filterbar__result" aria-live="polite">
        Showing {shown} of {total} entries. Private, locked, and AI-excluded entries are always
        labeled.
      </p>
    </div>
  );
}
