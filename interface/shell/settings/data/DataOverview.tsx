import type { StorageSummary, StoredItemsInventory } from '../../../ai/data-tools';
import { metricTiles, moreItemsLine, shownItemLimit, type MetricId } from './data-texts';

interface DataOverviewProps {
  summary: StorageSummary;
  inventory: StoredItemsInventory;
  status: string;
  selected: MetricId | null;
  onSelect(id: MetricId): void;
}

const numbers = new Intl.NumberFormat();

/** The Data tab's header card: the status line, the four counts and the chosen count's items. */
export function DataOverview({
  summary,
  inventory,
  status,
  selected,
  onSelect,
}: DataOverviewProps) {
  const tile = metricTiles.find((candidate) => candidate.id === selected);
  return (
    <section className="q-data__header" aria-labelledby="q-data-title">
      <div className="q-data__intro">
        <div>
          <h2 id="q-data-title" className="q-display q-data__title">
            Data
          </h2>
          <p className="q-data__lede">
            Back up, restore, import, and clean up what is stored on this device.
          </p>
        </div>
        <p className="q-data__status" role="status">
          {status}
        </p>
      </div>
      <div className="q-data__metrics">
        {metricTiles.map((metric) => (
          <button
            key={metric.id}
            type="button"
            className="q-data__metric"
            aria-pressed={selected === metric.id}
            onClick={() => onSelect(metric.id)}
          >
            <span className="q-data__metric-label">{metric.label}</span>
            <span className="q-data__metric-value">{numbers.format(metric.value(summary))}</span>
          </button>
        ))}
      </div>
      {tile && (
        <MetricDetail
          label={tile.label}
          description={tile.description}
          emptyText={tile.emptyText}
          total={tile.value(summary)}
          items={tile.items(inventory).slice(0, shownItemLimit)}
        />
      )}
    </section>
  );
}

function MetricDetail({
  label,
  description,
  emptyText,
  total,
  items,
}: {
  label: string;
  description: string;
  emptyText: string;
  total: number;
  items: ReturnType<(typeof metricTiles)[number]['items']>;
}) {
  const rest = total - items.length;
  return (
    <section className="q-data__detail" aria-label={label}>
      <header className="q-data__detail-head">
        <div>
          <h3 className="q-data__detail-title">{label}</h3>
          <p className="q-data__detail-text">{description}</p>
        </div>
        <span className="q-data__pill">{`Showing ${items.length} of ${total}`}</span>
      </header>
      {items.length === 0 ? (
        <p className="q-data__detail-empty">{emptyText}</p>
      ) : (
        <ul className="q-data__items">
          {items.map((item) => (
            <li key={item.id} className="q-data__item">
              <span className="q-data__item-title">{item.title}</span>
              {item.meta && <span className="q-data__item-meta">{item.meta}</span>}
              {item.description && <span className="q-data__item-text">{item.description}</span>}
            </li>
          ))}
        </ul>
      )}
      {rest > 0 && <p className="q-data__detail-more">{moreItemsLine(rest)}</p>}
    </section>
  );
}
