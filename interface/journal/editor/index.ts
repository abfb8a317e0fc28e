// The writing screens and the editing surface they share.
export { EntryEditor, type EntryEditorProps } from './surface/EntryEditor';
export { EntryRouteScreen, EntryScreen } from './screens/EntryScreen';
export { NewEntryScreen } from './screens/NewEntryScreen';
export {
  appearanceChangeEvent,
  readEditorAppearance,
  writeEditorAppearance,
  type EditorAppearance,
} from './appearance/appearance';
export { prepareImage } from './surface/image-intake';
