import { Search, SlidersHorizontal, X } from 'lucide-react';
import { memo, useCallback, useMemo } from 'react';
import { formatNumber, Popover, Select, type SelectOption } from '../../ui';
import { DateField } from '../../ui/primitives/date-field';
import {
  activeFilterCount,
  aiAccessChoices,
  canClear,
  initialFilters,
  lockStateChoices,
  privacyChoices,
  sortChoices,
  type BrowserFilters,
} from './filters';
import { browserStrings } from './strings';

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
  options: readonly SelectOption[];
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
  const { t } = browserStrings.useText();
  return (
    <div className="q-filters__field">
      <span className="q-filters__label" aria-hidden="true">
        {label}
      </span>
      <DateField
        label={label}
        placeholder={t('filters.anyDay')}
        clearLabel={t('filters.clearDate', { label })}
        value={value}
        onChange={(next) => onChange(name, next)}
      />
    </div>
  );
});

// The panel's choices below its two dates, in order.
const choiceFields: readonly {
  name: Exclude<FilterName, 'from' | 'to'>;
  values: readonly string[];
}[] = [
  { name: 'privacy', values: privacyChoices },
  { name: 'aiAccess', values: aiAccessChoices },
  { name: 'lockState', values: lockStateChoices },
  { name: 'sort', values: sortChoices },
];

/** Each choice with its label and its options' names in the interface language. */
function useChoiceFields() {
  const table = browserStrings.useTable();
  return useMemo(
    () =>
      choiceFields.map(({ name, values }) => {
        const names: Readonly<Record<string, string>> = table.filters[name];
        return {
          name,
          label: names.label as string,
          options: values.map((value) => ({ value, label: names[value] ?? value })),
        };
      }),
    [table],
  );
}

// The "Filters" button and its panel, apart from the search field: a key typed there leaves the
// panel and its layers as they are.
const FilterPanel = memo(function FilterPanel({
  filters,
  onFilters,
}: {
  filters: BrowserFilters;
  onFilters(change: FiltersChange): void;
}) {
  const { t, plural } = browserStrings.useText();
  const fields = useChoiceFields();
  const count = activeFilterCount(filters);
  const change = useCallback(
    (name: FilterName, value: string) =>
      onFilters((current) => ({ ...current, [name]: value }) as BrowserFilters),
    [onFilters],
  );
  return (
    <Popover
      align="end"
      label={t('filters.title')}
      className="q-filters"
      trigger={
        <button
          type="button"
          className={`q-filterbar__button${count > 0 ? ' is-active' : ''}`}
          aria-label={count > 0 ? plural('filters.active', count) : t('filters.title')}
        >
          <SlidersHorizontal size={15} strokeWidth={1.75} aria-hidden="true" />
          {t('filters.title')}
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
          <h2 className="q-filters__title">{t('filters.title')}</h2>
          <p className="q-filters__line">{t('filters.line')}</p>
        </div>
        {count > 0 && (
          <button
            type="button"
            className="q-button q-button--quiet q-filters__reset"
            onClick={() => onFilters(initialFilters)}
          >
            {t('filters.reset')}
          </button>
        )}
      </div>
      <div className="q-filters__grid">
        <DateChoice name="from" label={t('filters.from')} value={filters.from} onChange={change} />
        <DateChoice name="to" label={t('filters.to')} value={filters.to} onChange={change} />
        {fields.map(({ name, label, options }) => (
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
  const { t, plural, language } = browserStrings.useText();
  const clearable = canClear(search, filters);
  return (
    <div className="q-filterbar">
      <div className="q-filterbar__row">
        <label className="q-search">
          <Search size={16} strokeWidth={1.75} aria-hidden="true" />
          <input
            type="search"
            className="q-search__input"
            placeholder={t('search.label')}
            aria-label={t('search.label')}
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
          {t('search.clear')}
        </button>
      </div>
      <p className="q-filterbar__result" aria-live="polite">
        {plural('search.result', total, { shown: formatNumber(language, shown) })}
      </p>
    </div>
  );
});
