import { describe, expect, it } from 'vitest';
import { bubblePosition } from './bubble-position';

describe('where the selection bubble sits', () => {
  it.each([
    ['centred over a selection on one line', [300, 200], [500, 200], { x: 400, y: 190 }],
    ['above the higher end of a selection over lines', [600, 240], [200, 200], { x: 400, y: 190 }],
    ['at least 96 px from the left edge', [10, 200], [40, 200], { x: 96, y: 190 }],
    ['at least 96 px from the right edge', [1250, 200], [1270, 200], { x: 1184, y: 190 }],
    ['at least 12 px from the top', [300, 15], [500, 15], { x: 400, y: 12 }],
  ])('%s', (_, [startLeft, startTop], [endLeft, endTop], point) => {
    expect(
      bubblePosition({ left: startLeft!, top: startTop! }, { left: endLeft!, top: endTop! }, 1280),
    ).toEqual(point);
  });

  it('has no position when the selection cannot be measured', () => {
    expect(bubblePosition(null, { left: 1, top: 1 }, 1280)).toBeNull();
    expect(bubblePosition({ left: NaN, top: 1 }, { left: 1, top: 1 }, 1280)).toBeNull();
  });
});
