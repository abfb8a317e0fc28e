// Pictures stored beside the entries: screens ask for a picture by its reference and get a data
// URL (or wait for one); only this folder reads or writes picture values.
export { cachedPicture, cancelPictureWarm, loadPicture, warmPicturesSoon } from './picture-cache';
export { holdPictures, releasePictures } from './picture-holds';
export { keepInlinePictures, keepPicture } from './picture-intake';
export { picturesApartAsWrites, withPicturesApart, withPicturesInline } from './picture-bodies';
export { movePicturesApart } from './picture-migration';
export { hashOfRef, pictureHashesIn, pictureRef, pictureRefScheme } from './picture-refs';
export { picturesStoredApart } from './picture-shelf';
export {
  addPictureReferenceSource,
  requestPictureSweep,
  sweepPictures,
  whenPictureSweepDone,
} from './picture-sweep';
