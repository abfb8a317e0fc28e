export {
  canTakeFocus,
  keepFocusOnThePage,
  markFocus,
  markOpener,
  nearestNeighbour,
  restoreFocus,
  type FocusMark,
} from './focus-return';
export { useReturnFocus } from './use-return-focus';
