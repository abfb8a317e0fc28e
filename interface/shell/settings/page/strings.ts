import { defineStrings } from '../../../ui';

// The settings page's own bar and theme switch; its header and tabs are in the shell's table.
export const settingsPageStrings = defineStrings(
  'settings.page',
  {
    unsaved: 'You have unsaved changes.',
    saved: 'Saved.',
    discard: 'Discard',
    apply: 'Apply',
    light: 'Light',
    dark: 'Dark',
  },
  {
    unsaved: 'Hay cambios sin aplicar.',
    saved: 'Guardado.',
    discard: 'Descartar',
    apply: 'Aplicar',
    light: 'Claro',
    dark: 'Oscuro',
  },
);
