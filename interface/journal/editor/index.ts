// The writing screens and the editing surface they share.
export { EntryEditor, type EntryEditorProps } from './surface/EntryEditor';
export { EntryRouteScreen, EntryScreen } from './screens/EntryScreen';
export { NewEntryScreen } from './screens/NewEntryScreen';
export type {
  WritingCompanion,
  WritingCompanionProps,
  WritingScreenHandle,
} from './screens/companion-slot';
export type { OpenMenu } from './open-menu';
export {
  appearanceChangeEvent,
  readEditorAppearance,
  writeEditorAppearance,
  type EditorAppearance,
} from './appearance/appearance';
export { prepareImage } from './surface/image-intake';
export { createPicturePool, type PicturePool } from './surface/picture-pool';
