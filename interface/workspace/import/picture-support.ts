// Whether this window can show a kind of picture: tried on real bytes, since a web view's
// support for HEIC and the like differs from build to build.

import type { PictureSupport } from './plan';

export const browserPictureSupport: PictureSupport = {
  async canDecode(bytes, type) {
    if (typeof createImageBitmap !== 'function') return false;
    try {
      const bitmap = await createImageBitmap(
        new Blob([bytes as Uint8Array<ArrayBuffer>], { type }),
      );
      bitmap.close();
      return true;
    } catch {
      return false;
    }
  },
};
