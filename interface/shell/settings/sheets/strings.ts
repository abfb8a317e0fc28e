import { defineStrings } from '../../../ui';

// The words of the Data tab's sheets themselves; what each sheet asks comes with its request.
export const sheetStrings = defineStrings(
  'dataSheets',
  {
    cancel: 'Cancel',
    done: 'Done',
    affects: 'This affects',
    whatChanged: 'What changed',
    beforeImporting: 'Before importing',
    dropHere: 'Drop them here',
    dropOne: 'Drop one file here.',
    passphrase: 'Backup passphrase',
    passphraseHint: 'Use at least 8 characters.',
  },
  {
    cancel: 'Cancelar',
    done: 'Listo',
    affects: 'Esto afecta a',
    whatChanged: 'Qué cambió',
    beforeImporting: 'Antes de importar',
    dropHere: 'Suéltalos aquí',
    dropOne: 'Suelta un archivo aquí.',
    passphrase: 'Frase de contraseña de la copia',
    passphraseHint: 'Usa al menos 8 caracteres.',
  },
);
