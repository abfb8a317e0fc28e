export {
  canTakeFocus,
  keepFocusOnThePage,
  markFocus,
  markOpener,
  nearestNeighbour,
  restoreFocus,
  type FocusMark,
} from './focus-return';
export { useFocusInPlace, useReturnFocus } from './use-return-focus';
