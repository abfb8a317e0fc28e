// Where the selection bubble sits: centred over the selection, above its higher end, and kept
// inside the window.

export interface CaretBox {
  left: number;
  top: number;
}

export const bubbleEdgeMargin = 96;
export const bubbleGap = 10;
export const bubbleTopMargin = 12;

/**
 * The point the bubble is drawn centred on and above, from the boxes of the selection's first
 * and last character and the window width; null when the position cannot be measured.
 */
export function bubblePosition(
  start: CaretBox | null,
  end: CaretBox | null,
  windowWidth: number,
): { x: number; y: number } | null {
  if (!start || !end) return null;
  const values = [start.left, start.top, end.left, end.top];
  if (!values.every(Number.isFinite)) return null;
  const middle = (start.left + end.left) / 2;
  const x =
    windowWidth >= bubbleEdgeMargin * 2
      ? Math.min(Math.max(middle, bubbleEdgeMargin), windowWidth - bubbleEdgeMargin)
      : windowWidth / 2;
  const y = Math.max(Math.min(start.top, end.top) - bubbleGap, bubbleTopMargin);
  return { x, y };
}
