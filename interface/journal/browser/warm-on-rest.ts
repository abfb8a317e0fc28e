import { cancelPictureWarm, warmPicturesSoon } from '../../foundation';

/**
 * Handlers for a link to an entry: while the pointer or the focus rests on it, its first
 * pictures are read ahead, so the entry opens with them.
 */
export function warmOnRest(body: string) {
  const warm = () => warmPicturesSoon(body);
  return {
    onPointerEnter: warm,
    onFocus: warm,
    onPointerLeave: cancelPictureWarm,
    onBlur: cancelPictureWarm,
  };
}
