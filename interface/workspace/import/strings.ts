import { defineStrings } from '../../ui/language/area-strings';

// The import's sentences: counts in its preview and outcome, and the refusals it stops with
// (in English as it stops; the import sheet shows them in the interface language).
export const importStrings = defineStrings(
  'importer',
  {
    entries: { one: '{count} entry', other: '{count} entries' },
    importButton: { one: 'Import {count} entry', other: 'Import {count} entries' },
    imported: { one: 'Imported {count} entry.', other: 'Imported {count} entries.' },
    skips: {
      unreadableFile: {
        one: '{count} file could not be read.',
        other: '{count} files could not be read.',
      },
      emptyEntry: {
        one: '{count} empty entry: nothing was written in them.',
        other: '{count} empty entries: nothing was written in them.',
      },
      noDate: {
        one: '{count} entry without a readable date.',
        other: '{count} entries without a readable date.',
      },
      unsupportedAttachment: {
        one: '{count} video, audio recording or PDF: Quenby keeps text and pictures only.',
        other: '{count} videos, audio recordings or PDFs: Quenby keeps text and pictures only.',
      },
      unsupportedFile: {
        one: '{count} file of a kind Quenby does not import.',
        other: '{count} files of a kind Quenby does not import.',
      },
      unsafeName: {
        one: '{count} file in a zip named to unpack outside it, ignored for safety.',
        other: '{count} files in a zip named to unpack outside it, ignored for safety.',
      },
      missingPicture: {
        one: '{count} picture linked but not found in what you chose.',
        other: '{count} pictures linked but not found in what you chose.',
      },
      undecodablePicture: {
        one: '{count} HEIC photo this window cannot show. Save it as JPEG and import again to bring it in.',
        other:
          '{count} HEIC photos this window cannot show. Save them as JPEG and import again to bring them in.',
      },
    },
    outcome: {
      journalsCreated: {
        one: '{count} journal was created.',
        other: '{count} journals were created.',
      },
      pictures: { one: '{count} picture was taken in.', other: '{count} pictures were taken in.' },
      picturesLeftOut: {
        one: '{count} picture could not be taken in (too large or unreadable).',
        other: '{count} pictures could not be taken in (too large or unreadable).',
      },
      alreadyHere: {
        one: '{count} entry was already here and left as it was.',
        other: '{count} entries were already here and left as they were.',
      },
      leftAlone: 'Entries already in this workspace were left alone.',
    },
    messages: {
      nothingChosen: 'Choose a Day One export, or Markdown or text files, to import.',
      nothingToImport: 'Quenby found no entries to import in what you chose.',
      zipTooLarge:
        '{name} unpacks to more than 2 GB. Quenby imports zip files up to 2 GB unpacked.',
      zipTooManyFiles:
        '{name} holds more than 100,000 files. Quenby imports zip files of up to 100,000 files.',
      unreadableZip: '{name} is not a zip file Quenby can read.',
      unknownKind:
        'Quenby cannot import {name}: choose a Day One export (.zip or .json), or Markdown or text files.',
      notDayOne: '{name} is not a Day One export: it has no list of entries.',
      malformedJson: '{name} is not valid JSON: {reason}',
      unreadableFile: 'Quenby could not read {name}.',
      notSaved:
        'Quenby could not finish saving the imported entries on this device, so nothing was imported. Try the import again.',
    },
  },
  {
    entries: { one: '{count} entrada', other: '{count} entradas' },
    importButton: { one: 'Importar {count} entrada', other: 'Importar {count} entradas' },
    imported: { one: 'Se importó {count} entrada.', other: 'Se importaron {count} entradas.' },
    skips: {
      unreadableFile: {
        one: 'No se pudo leer {count} archivo.',
        other: 'No se pudieron leer {count} archivos.',
      },
      emptyEntry: {
        one: '{count} entrada vacía: no tiene nada escrito.',
        other: '{count} entradas vacías: no tienen nada escrito.',
      },
      noDate: {
        one: '{count} entrada sin una fecha legible.',
        other: '{count} entradas sin una fecha legible.',
      },
      unsupportedAttachment: {
        one: '{count} vídeo, grabación de audio o PDF: Quenby solo guarda texto e imágenes.',
        other: '{count} vídeos, grabaciones de audio o PDF: Quenby solo guarda texto e imágenes.',
      },
      unsupportedFile: {
        one: '{count} archivo de un tipo que Quenby no importa.',
        other: '{count} archivos de un tipo que Quenby no importa.',
      },
      unsafeName: {
        one: '{count} archivo de un zip con un nombre que lo sacaría fuera de él; se ignoró por seguridad.',
        other:
          '{count} archivos de un zip con nombres que los sacarían fuera de él; se ignoraron por seguridad.',
      },
      missingPicture: {
        one: '{count} imagen enlazada que no está en lo que elegiste.',
        other: '{count} imágenes enlazadas que no están en lo que elegiste.',
      },
      undecodablePicture: {
        one: '{count} foto HEIC que esta ventana no puede mostrar. Guárdala como JPEG e impórtala de nuevo para traerla.',
        other:
          '{count} fotos HEIC que esta ventana no puede mostrar. Guárdalas como JPEG e impórtalas de nuevo para traerlas.',
      },
    },
    outcome: {
      journalsCreated: { one: 'Se creó {count} diario.', other: 'Se crearon {count} diarios.' },
      pictures: {
        one: 'Se incorporó {count} imagen.',
        other: 'Se incorporaron {count} imágenes.',
      },
      picturesLeftOut: {
        one: 'No se pudo incorporar {count} imagen (demasiado grande o ilegible).',
        other: 'No se pudieron incorporar {count} imágenes (demasiado grandes o ilegibles).',
      },
      alreadyHere: {
        one: '{count} entrada ya estaba aquí y se dejó como estaba.',
        other: '{count} entradas ya estaban aquí y se dejaron como estaban.',
      },
      leftAlone: 'Las entradas que ya había en este espacio no se tocaron.',
    },
    messages: {
      nothingChosen:
        'Elige una exportación de Day One, o archivos de Markdown o de texto, para importar.',
      nothingToImport: 'Quenby no encontró entradas para importar en lo que elegiste.',
      zipTooLarge:
        '{name} ocupa más de 2 GB al descomprimirse. Quenby importa archivos zip de hasta 2 GB descomprimidos.',
      zipTooManyFiles:
        '{name} contiene más de 100.000 archivos. Quenby importa archivos zip de hasta 100.000 archivos.',
      unreadableZip: '{name} no es un archivo zip que Quenby pueda leer.',
      unknownKind:
        'Quenby no puede importar {name}: elige una exportación de Day One (.zip o .json), o archivos de Markdown o de texto.',
      notDayOne: '{name} no es una exportación de Day One: no tiene una lista de entradas.',
      malformedJson: '{name} no es un JSON válido: {reason}',
      unreadableFile: 'Quenby no pudo leer {name}.',
      notSaved:
        'Quenby no pudo terminar de guardar las entradas importadas en este dispositivo, así que no se importó nada. Vuelve a intentar la importación.',
    },
  },
);
