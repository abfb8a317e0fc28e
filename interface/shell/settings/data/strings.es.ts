import type { StringsShape } from '../../../ui';
import type { dataEn } from './strings.en';

// The Data tab in Spanish.

export const dataEs: StringsShape<typeof dataEn> = {
  title: 'Datos',
  lede: 'Haz copias de seguridad, restaura, importa y limpia lo que se guarda en este dispositivo.',
  initialStatus: 'La IA solo usa el texto que tú apruebas.',
  actionFailed: 'No se pudo completar esa acción.',
  exportPrepared: 'Exportación preparada: {file}',
  metrics: {
    entries: {
      label: 'Entradas',
      description: 'Entradas del diario guardadas en este espacio.',
      empty: 'Todavía no hay entradas guardadas.',
    },
    journals: {
      label: 'Diarios',
      description: 'Colecciones que ordenan tus entradas.',
      empty: 'Todavía no hay diarios guardados.',
    },
    ai: {
      label: 'Rastros de IA',
      description: 'Registros de solicitudes de IA y chats guardados.',
      empty: 'Todavía no hay rastros de IA guardados.',
    },
    providers: {
      label: 'Proveedores',
      description: 'Perfiles de proveedor de IA locales y en la nube.',
      empty: 'No hay perfiles de proveedor de IA guardados.',
    },
  },
  showing: 'Se muestran {shown} de {total}',
  moreItems: {
    one: 'Hay {count} elemento más guardado en este dispositivo.',
    other: 'Hay {count} elementos más guardados en este dispositivo.',
  },
  tools: {
    title: 'Herramientas de datos',
    text: 'Exporta, haz copias de seguridad y prepárate para mover tus datos.',
    markdownTitle: 'Markdown para una IA del navegador',
    markdownText:
      'Elige entradas y descarga un archivo .md limpio. Las entradas privadas y las excluidas de la IA se quedan fuera.',
    markdownButton: 'Preparar Markdown',
    backupTitle: 'Copia de seguridad y restauración',
    backupText:
      'Haz una copia de seguridad, crea una copia cifrada o restaura una copia anterior de Quenby.',
    open: 'Abrir',
    importTitle: 'Importar desde otra aplicación',
    importText:
      'Trae una exportación de Day One o archivos de Markdown y de texto. Verás una vista previa antes de que se añada nada.',
    importButton: 'Importar…',
  },
  clean: {
    title: 'Limpiar',
    text: 'Elimina rastros locales concretos sin borrarlo todo.',
    clearHistory: {
      title: 'Historial de IA',
      text: 'Borra los registros de solicitudes de IA y los chats de IA guardados.',
      button: 'Borrar historial de IA',
    },
    clearDrafts: {
      title: 'Borradores',
      text: 'Borra los borradores de entradas sin terminar guardados en este dispositivo.',
      button: 'Borrar borradores',
    },
    forgetKeys: {
      title: 'Claves de proveedor',
      text: 'Elimina solo las claves de API secretas. Los nombres de proveedor y los modelos elegidos se quedan.',
      button: 'Olvidar claves',
    },
    removeProviders: {
      title: 'Perfiles de proveedor',
      text: 'Elimina la configuración del proveedor en sí, con sus nombres, modelos y claves guardadas.',
      button: 'Eliminar proveedores',
    },
  },
  danger: {
    title: 'Eliminar datos locales',
    text: 'Elimina los datos del diario, los ajustes de IA, los chats, los borradores y las claves de la nube.',
    button: 'Eliminar datos',
  },
  choosers: {
    standard: 'Archivo de copia de seguridad de Quenby',
    encrypted: 'Archivo de copia de seguridad cifrada de Quenby',
  },
  restoreItems: {
    entries: 'Entradas y diarios',
    settings: 'Ajustes de IA y perfiles de proveedor',
    chats: 'Chats guardados',
    drafts: 'Borradores',
  },
  confirm: {
    clearHistory: {
      title: '¿Borrar el historial de IA?',
      body: 'Esto elimina los registros locales de actividad de la IA.',
      items: {
        requests: 'Historial de solicitudes de IA',
        chats: 'Conversaciones de IA guardadas',
      },
      note: 'Tus entradas del diario y los ajustes de proveedor se quedan aquí.',
      button: 'Borrar historial de IA',
    },
    clearDrafts: {
      title: '¿Borrar los borradores guardados?',
      body: 'Esto elimina la escritura sin terminar guardada en este dispositivo.',
      items: { drafts: 'Borradores de entradas sin guardar' },
      note: 'Las entradas publicadas del diario se quedan aquí.',
      button: 'Borrar borradores',
    },
    forgetKeys: {
      title: '¿Olvidar las claves de proveedor?',
      body: 'Esto elimina solo las claves de API secretas de la nube guardadas en este dispositivo.',
      items: {
        keys: 'Se olvidan las claves de API de la nube guardadas',
        profiles: 'Los perfiles de proveedor siguen visibles',
        models: 'Los modelos elegidos y los nombres siguen visibles',
      },
      note: 'Úsalo cuando quieras conservar la configuración pero exigir una clave nueva antes de volver a usar la IA en la nube.',
      button: 'Olvidar claves',
    },
    removeProviders: {
      title: '¿Eliminar los perfiles de proveedor de IA?',
      body: 'Esto elimina la configuración guardada de los proveedores de IA, no solo las claves secretas.',
      items: {
        local: 'Perfiles de proveedor locales',
        cloud: 'Perfiles de proveedor en la nube',
        labels: 'Nombres de proveedor y modelos elegidos',
        keys: 'Claves de la nube guardadas',
      },
      note: 'Úsalo cuando quieras que Quenby olvide del todo la configuración de los proveedores. Los asistentes de IA que los usan quedarán desconectados.',
      button: 'Eliminar proveedores',
    },
    deleteData: {
      title: '¿Eliminar los datos locales?',
      body: 'Esto elimina los datos del diario guardados en este espacio.',
      items: {
        entries: 'Entradas y diarios',
        settings: 'Ajustes de IA y perfiles de proveedor',
        history: 'Historial de solicitudes de IA y chats guardados',
        drafts: 'Borradores',
        keys: 'Claves de la nube guardadas',
      },
      note: 'El tema y las preferencias de la aplicación se quedan, salvo que los restablezcas aparte.',
      button: 'Eliminar datos locales',
    },
    standard: {
      title: '¿Restaurar esta copia de seguridad?',
      body: 'Esto sustituye los datos locales de este espacio.',
      note: 'Las claves de API de la nube de la copia no se restauran.',
      button: 'Restaurar copia',
    },
    encrypted: {
      title: '¿Restaurar esta copia de seguridad cifrada?',
      body: 'Esto sustituye los datos locales de este espacio.',
      note: 'La copia solo se puede restaurar si la frase de contraseña es correcta.',
      button: 'Restaurar copia cifrada',
    },
    putBack: {
      title: '¿Volver al espacio anterior?',
      body: 'Esto sustituye los datos locales por el espacio que tenías antes.',
      note: 'Las claves de API de la nube no forman parte de ninguno de los dos espacios.',
      button: 'Volver atrás',
    },
  },
  done: {
    clearHistory: 'Historial de IA borrado.',
    clearDrafts: 'Borradores borrados.',
    forgetKeys: 'Claves de la nube olvidadas.',
    removeProviders: 'Perfiles de proveedor eliminados.',
    deleteData: 'Datos locales eliminados.',
    standard: 'Copia de seguridad restaurada.',
    encrypted: 'Copia de seguridad cifrada restaurada.',
    encryptedBackup: 'Copia de seguridad cifrada preparada.',
    putBack: 'Has vuelto al espacio anterior.',
  },
  outcome: {
    clearHistory: {
      title: 'Historial de IA borrado',
      body: 'Se eliminaron los registros locales de solicitudes de IA y los chats de IA guardados.',
      items: {
        entries: 'Las entradas del diario no se tocaron.',
        providers: 'Los perfiles de proveedor y las claves no se tocaron.',
      },
    },
    clearDrafts: {
      title: 'Borradores borrados',
      body: 'Se eliminaron los borradores locales de entradas sin terminar.',
      items: { entries: 'Las entradas guardadas del diario no se tocaron.' },
    },
    forgetKeys: {
      title: 'Claves de la nube olvidadas',
      body: 'Se eliminaron de este dispositivo las claves de API de la nube guardadas.',
      items: {
        profiles: 'Los perfiles de proveedor siguen visibles, pero volverán a necesitar una clave.',
      },
    },
    removeProviders: {
      title: 'Perfiles de proveedor eliminados',
      body: 'Se eliminó de este espacio la configuración de los proveedores de IA locales y en la nube.',
      items: {
        keys: 'Se olvidaron las claves de la nube guardadas.',
        helpers: 'Los asistentes de IA que usaban esos proveedores se desconectaron.',
      },
    },
    deleteData: {
      title: 'Datos locales eliminados',
      body: 'Este espacio se ha vaciado en este dispositivo.',
      items: {
        entries: 'Se eliminaron las entradas del diario y los diarios personalizados.',
        rest: 'Se eliminaron el historial de IA, los chats guardados, los borradores y la configuración de los proveedores.',
        theme: 'El tema y las preferencias de la interfaz no se tocaron.',
      },
    },
    standard: {
      title: 'Copia de seguridad restaurada',
      body: 'Tu espacio local se ha sustituido por la copia de seguridad que elegiste.',
    },
    encrypted: {
      title: 'Copia de seguridad cifrada restaurada',
      body: 'Tu espacio local se ha sustituido por la copia de seguridad cifrada que elegiste.',
    },
    putBack: {
      title: 'Espacio anterior recuperado',
      body: 'Tu espacio local vuelve a ser el que tenías antes.',
    },
    renamed: {
      one: '{count} entrada del archivo compartía su id con una entrada anterior y se guardó con un id nuevo.',
      other:
        '{count} entradas del archivo compartían su id con entradas anteriores y se guardaron con un id nuevo.',
    },
    importTitle: 'Importación terminada',
  },
  putBack: {
    restoreTitle: 'Antes de la restauración',
    importTitle: 'Antes de la importación',
    restoreButton: 'Volver al espacio de antes de la restauración',
    importButton: 'Volver al espacio de antes de la importación',
    restoreText:
      'Quenby guardó el espacio que tenías antes de la restauración del {date}. Puedes volver a él hasta el {until}.',
    importText:
      'Quenby guardó el espacio que tenías antes de la importación del {date}. Puedes volver a él hasta el {until}.',
  },
  dropZones: {
    standard: {
      title: 'Restaurar una copia de seguridad',
      body: 'Elige o suelta un archivo de copia de seguridad de Quenby. Quenby te pedirá una confirmación más antes de sustituir nada.',
      action: 'Elegir copia de seguridad',
      accept: 'Exportación de Quenby .json',
      hints: {
        made: 'Esto usa una copia de seguridad creada con Quenby.',
        confirm: 'Tu espacio actual no se sustituye hasta que lo confirmes.',
        keys: 'Las claves de API de la nube de las copias nunca se restauran.',
      },
    },
    encrypted: {
      title: 'Restaurar una copia de seguridad cifrada',
      body: 'Elige o suelta una copia de seguridad cifrada de Quenby. Después escribirás la frase de contraseña.',
      action: 'Elegir copia cifrada',
      accept: 'Exportación cifrada de Quenby .json',
      hints: {
        unreadable: 'El archivo no se puede leer sin su frase de contraseña.',
        ask: 'Quenby te preguntará antes de sustituir este espacio.',
        passphrase: 'Usa la frase de contraseña que creaste con la copia.',
      },
    },
  },
  passphrase: {
    createTitle: 'Crear una copia de seguridad cifrada',
    createBody:
      'Elige una frase de contraseña para esta copia. Quenby no puede restaurar el archivo sin ella.',
    createAction: 'Descargar copia cifrada',
    restoreTitle: 'Restaurar una copia de seguridad cifrada',
    restoreBody: 'Escribe la frase de contraseña que usaste al crear esta copia.',
    restoreAction: 'Continuar',
  },
  markdown: {
    prepared: 'Markdown preparado: {file}',
    noneStatus: 'Ninguna entrada admitida coincidió con esa exportación.',
    readyTitle: 'Markdown listo',
    noneTitle: 'No se encontraron entradas',
    readyBody:
      'Quenby descargó un archivo con contexto del diario que puedes revisar antes de pegarlo o subirlo a otra IA.',
    noneBody:
      'Prueba con un intervalo de fechas más amplio, o comprueba si las entradas son privadas o están excluidas de la IA.',
    included: { one: '{count} entrada incluida', other: '{count} entradas incluidas' },
    leftOut: {
      one: 'Se dejó fuera {count} entrada privada, bloqueada o excluida de la IA',
      other: 'Se dejaron fuera {count} entradas privadas, bloqueadas o excluidas de la IA',
    },
    shortened: 'Se acortó algo de texto para que el archivo sea compacto.',
    nothingSent: 'Quenby no envió nada.',
  },
  backup: {
    title: 'Copia de seguridad y restauración',
    description:
      'Guarda una copia de este espacio o restaura una que ya hiciste. Quenby vuelve a preguntar antes de sustituir los datos locales.',
    makeTitle: 'Hacer una copia de seguridad',
    makeText:
      'Descarga una copia local de este espacio. Las claves de API de la nube nunca se incluyen.',
    protectLabel: 'Proteger con una frase de contraseña',
    remember: 'Recuerda esta frase de contraseña',
    about: 'Sobre las frases de contraseña de las copias',
    rememberText:
      'Si proteges una copia y olvidas la frase de contraseña, Quenby no podrá recuperar ni abrir esa copia por ti.',
    protectText:
      'Útil si la copia va a estar en iCloud Drive, Dropbox, el correo o un disco externo.',
    protectSwitch: 'Proteger esta copia con una frase de contraseña',
    protectNotice:
      'Quenby te pedirá que elijas una frase de contraseña antes de descargar. Guárdala en un lugar seguro.',
    create: 'Crear copia de seguridad',
    restoreTitle: 'Restaurar una copia de seguridad',
    restoreText:
      'Elige un archivo de copia de seguridad de Quenby. Tu espacio actual no se sustituye hasta que lo confirmes.',
    standardTitle: 'Restaurar normal',
    standardText: 'Usa un archivo .json exportado de Quenby.',
    encryptedTitle: 'Restaurar cifrada',
    encryptedText: 'Usa una copia protegida con frase de contraseña.',
    choose: 'Elegir',
    nextTitle: 'Próximamente',
    nextText:
      'Está prevista una sincronización opcional con la nube, pero esta beta la mantiene desactivada hasta que el modelo de privacidad esté listo. Las copias de seguridad automáticas en una carpeta que elijas se configuran en «Copias de seguridad automáticas», en esta pestaña.',
    done: 'Listo',
  },
  auto: {
    title: 'Copias de seguridad automáticas',
    text: 'Copias cifradas de este espacio en una carpeta que tú eliges. Abre una con «Restaurar cifrada» y la frase de contraseña.',
    howOften: 'Con qué frecuencia',
    schedules: { off: 'Desactivadas', daily: 'A diario', weekly: 'Cada semana' },
    folder: 'Carpeta de las copias',
    noFolder: 'Todavía no has elegido una carpeta.',
    chooseFolder: 'Elegir carpeta…',
    folderPlaceholder: '/home/tu-usuario/Copias',
    useFolder: 'Usar esta carpeta',
    keepLast: 'Conservar las últimas',
    backups: 'copias',
    passphrase: 'Frase de contraseña',
    passphraseLabel: 'Frase de contraseña de las copias automáticas',
    changePassphrase: 'Cambiar la frase',
    savePassphrase: 'Guardar la frase',
    passphraseSaved: 'Frase de contraseña guardada en el llavero del sistema.',
    passphraseKept: 'Hay una frase de contraseña guardada en el llavero del sistema.',
    passphraseHint: 'Usa al menos 8 caracteres. Sin ella, las copias no se pueden abrir.',
    failure:
      'La última copia de seguridad automática no terminó. Quenby lo volverá a intentar en el próximo inicio y cada hora mientras esté abierto.',
    backingUp: 'Haciendo la copia…',
    backUpNow: 'Hacer copia ahora',
  },
  import: {
    title: 'Importar desde otra aplicación',
    description:
      'Trae una exportación de Day One (.zip o .json) o archivos de Markdown y de texto. Verás lo que se añadirá antes de que se escriba nada.',
    filesLabel: 'Archivos para importar',
    failure: 'Quenby no pudo leer lo que elegiste.',
    reading: 'Leyendo tus archivos',
    readCount: 'Leídos {done} de {total} archivos.',
    opening: 'Abriendo lo que elegiste…',
    nothingImported: 'No se importó nada.',
    cancel: 'Cancelar',
    chooseOther: 'Elegir otros archivos',
    importing: 'Importando',
    pictures: 'Incorporando imágenes: {done} de {total}.',
    saving: 'Guardando {entries} en este dispositivo…',
    dropHere: 'Suéltalos aquí',
    chooseFiles: 'Elegir archivos',
    dropLine: 'O suelta aquí archivos o una carpeta. Puedes soltar varios a la vez.',
    hints: {
      dayOne: 'Day One: exporta tus diarios como JSON y elige el .zip que se crea.',
      markdown: 'Markdown: elige los archivos, un .zip de la carpeta, o suelta aquí la carpeta.',
      added: 'Las entradas importadas se añaden; no se sustituye nada de lo que ya hay.',
    },
    beforeImporting: 'Antes de importar',
    entries: 'Entradas',
    pictureCount: 'Imágenes',
    alreadyHere: 'Ya están aquí',
    dated: 'Con fecha del {date}.',
    range: 'Del {from} al {to}.',
    allBefore: 'Todo esto ya se importó antes. No hay nada nuevo que añadir.',
    nothing: 'Nada de lo que elegiste se puede importar.',
    journals: 'Diarios',
    topics: 'Temas',
    leftOut: 'Se deja fuera',
    allSamples: 'Así se verán',
    firstSamples: 'Así se verán las {count} primeras',
    untitled: 'Sin título',
    samplePictures: { one: '{count} imagen', other: '{count} imágenes' },
    isNew: 'nuevo',
  },
};
