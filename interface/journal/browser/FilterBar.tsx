import { Search, SlidersHorizontal, X } from 'lucide-react';
import { memo, useCallback } from 'react';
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

/** New filters, or how to make them from the current ones (as a state setter takes them). */
export type FiltersChange = BrowserFilters | ((current: BrowserFilters) => BrowserFilters);

interface FilterBarProps {
  search: string;
  onSearch(text: string): void;
  filters: BrowserFilters;
  onFilters(change: FiltersChange): void;
  /** Clears the search text and every filter. */
  onClear(): void;
  shown: number;
  total: number;
}

type FilterName = keyof BrowserFilters;

// Each control draws again only when its own value changes: a changed choice leaves the others
// (each a select with its own layers) alone.
const Choice = memo(function Choice({
  name,
  label,
  options,
  value,
  onChange,
}: {
  name: FilterName;
  label: string;
  options: readonly ChoiceOption<string>[];
  value: string;
  onChange(name: FilterName, value: string): void;
}) {
  return (
    <div className="q-filters__field">
      <span className="q-filters__label" aria-hidden="true">
        {label}
      </span>
      <Select
        label={label}
        value={value}
        options={options}
        onValueChange={(next) => onChange(name, next)}
      />
    </div>
  );
});

const DateChoice = memo(function DateChoice({
  name,
  label,
  value,
  onChange,
}: {
  name: 'from' | 'to';
  label: string;
  value: string;
  onChange(name: FilterName, value: string): void;
}) {
  return (
    <div className="q-filters__field">
      <span className="q-filters__label" aria-hidden="true">
        {label}
      </span>
      <DateField label={label} value={value} onChange={(next) => onChange(name, next)} />
    </div>
  );
});

// The panel's choices below its two dates, in order.
const choiceFields: readonly {
  name: Exclude<FilterName, 'from' | 'to'>;
  label: string;
  options: readonly ChoiceOption<string>[];
}[] = [
  { name: 'privacy', label: 'Privacy', options: privacyOptions },
  { name: 'aiAccess', label: 'AI access', options: aiAccessOptions },
  { name: 'lockState', label: 'Lock state', options: lockStateOptions },
  { name: 'sort', label: 'Sort', options: sortOptions },
];

// The "Filters" button and its panel, apart from the search field: a key typed there leaves the
// panel and its layers as they are.
const FilterPanel = memo(function FilterPanel({
  filters,
  onFilters,
}: {
  filters: BrowserFilters;
  onFilters(change: FiltersChange): void;
}) {
  const count = activeFilterCount(filters);
  const change = useCallback(
    (name: FilterName, value: string) =>
      onFilters((current) => ({ ...current, [name]: value }) as BrowserFilters),
    [onFilters],
  );
  return (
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
        <DateChoice name="from" label="From" value={filters.from} onChange={change} />
        <DateChoice name="to" label="To" value={filters.to} onChange={change} />
        {choiceFields.map(({ name, label, options }) => (
          <Choice
            key={name}
            name={name}
            label={label}
            options={options}
            value={filters[name]}
            onChange={change}
          />
        ))}
      </div>
    </Popover>
  );
});

/** The search field, the filter panel, "Clear" and the line that says what is shown. */
export const FilterBar = memo(function FilterBar({
  search,
  onSearch,
  filters,
  onFilters,
  onClear,
  shown,
  total,
}: FilterBarProps) {
  const clearable = canClear(search, filters);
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
        <FilterPanel filters={filters} onFilters={onFilters} />
        {/* Always in the row, hidden while there is nothing to clear: the first key typed then
            shows it without laying out and repainting everything below the row. */}
        <button
          type="button"
          className="q-filterbar__clear"
          onClick={onClear}
          style={clearable ? undefined : { visibility: 'hidden' }}
          tabIndex={clearable ? undefined : -1}
          aria-hidden={clearable ? undefined : true}
        >
          <X size={14} strokeWidth={2} aria-hidden="true" />
          Clear
        </button>
      </div>
      <p className="q-filterbar__result" aria-live="polite">
        Showing {shown} of {total} entries. Private, locked, and AI-excluded entries are always
        labeled.
      </p>
    </div>
  );
});
