interface SelectionBarProps {
  selecting: boolean;
  /** Selected entries that are listed right now. */
  count: number;
  allSelected: boolean;
  confirming: boolean;
  onSelecting(on: boolean): void;
  onSelectAll(): void;
  onClearAll(): void;
  onDelete(): void;
  onCancelDelete(): void;
  onConfirmDelete(): void;
}

/** Bulk selection: turn it on, pick entries, delete them after one confirmation. */
export function SelectionBar({
  selecting,
  count,
  allSelected,
  confirming,
  onSelecting,
  onSelectAll,
  onClearAll,
  onDelete,
  onCancelDelete,
  onConfirmDelete,
}: SelectionBarProps) {
  if (!selecting) {
    return (
      <div className="q-selection">
        <p className="q-selection__text">Select entries when you want to make changes in bulk.</p>
        <div className="q-selection__buttons">
          <button type="button" className="q-pill-button" onClick={() => onSelecting(true)}>
            Select
          </button>
        </div>
      </div>
    );
  }
  return (
    <div className="q-selection is-on" role="toolbar" aria-label="Selection">
      <p className="q-selection__text" aria-live="polite">
        {count === 0 ? 'Tap entries to select them.' : `${count} selected`}
      </p>
      <div className="q-selection__buttons">
        {allSelected ? (
          <button type="button" className="q-pill-button" onClick={onClearAll}>
            Clear all
          </button>
        ) : (
          <button type="button" className="q-pill-button" onClick={onSelectAll}>
            Select all
          </button>
        )}
        {count > 0 &&
          (confirming ? (
            <span className="q-selection__confirm" role="group" aria-label="Confirm delete">
              <button
                type="button"
                className="q-pill-button"
                onClick={onCancelDelete}
                // Focus starts on the safe choice.
                autoFocus
              >
                Cancel
              </button>
              <button
                type="button"
                className="q-pill-button q-pill-button--destructive"
                onClick={onConfirmDelete}
              >
                Delete {count}
              </button>
            </span>
          ) : (
            <button
              type="button"
              className="q-pill-button q-pill-button--danger"
              onClick={onDelete}
            >
              Delete
            </button>
          ))}
        <button
          type="button"
          className="q-pill-button q-pill-button--strong"
          onClick={() => onSelecting(false)}
        >
          Done
        </button>
      </div>
    </div>
  );
}
