import type { StorageSummary, StoredItemsInventory } from '../../../ai/data-tools';
import { formatNumber, useLanguage, type ShownSentence } from '../../../ui';
import { metricTiles, moreItemsLine, shownItemLimit, type MetricId } from './data-texts';
import { dataStrings } from './strings';

interface DataOverviewProps {
  summary: StorageSummary;
  inventory: StoredItemsInventory;
  /** The status line, sentence by sentence; a sentence still in English says so. */
  status: readonly ShownSentence[];
  selected: MetricId | null;
  onSelect(id: MetricId): void;
}

/** The Data tab's header card: the status line, the four counts and the chosen count's items. */
export function DataOverview({
  summary,
  inventory,
  status,
  selected,
  onSelect,
}: DataOverviewProps) {
  const tile = metricTiles.find((candidate) => candidate.id === selected);
  const { language } = useLanguage();
  const words = dataStrings.useTable();
  return (
    <section className="q-data__header" aria-labelledby="q-data-title">
      <div className="q-data__intro">
        <div>
          <h2 id="q-data-title" className="q-display q-data__title">
            {words.title}
          </h2>
          <p className="q-data__lede">{words.lede}</p>
        </div>
        <p className="q-data__status" role="status">
          {status.map((sentence, index) => (
            <span key={index} lang={sentence.lang === language ? undefined : sentence.lang}>
              {index > 0 && ' '}
              {sentence.text}
            </span>
          ))}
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
            <span className="q-data__metric-label">{words.metrics[metric.id].label}</span>
            <span className="q-data__metric-value">
              {formatNumber(language, metric.value(summary))}
            </span>
          </button>
        ))}
      </div>
      {tile && (
        <MetricDetail
          label={words.metrics[tile.id].label}
          description={words.metrics[tile.id].description}
          emptyText={words.metrics[tile.id].empty}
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
  const { language } = useLanguage();
  const { t } = dataStrings.useText();
  return (
    <section className="q-data__detail" aria-label={label}>
      <header className="q-data__detail-head">
        <div>
          <h3 className="q-data__detail-title">{label}</h3>
          <p className="q-data__detail-text">{description}</p>
        </div>
        <span className="q-data__pill">
          {t('showing', {
            shown: formatNumber(language, items.length),
            total: formatNumber(language, total),
          })}
        </span>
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
      {rest > 0 && <p className="q-data__detail-more">{moreItemsLine(rest, language)}</p>}
    </section>
  );
}
