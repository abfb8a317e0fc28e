import { defineStrings } from '../../ui/language/area-strings';

// The data tools' sentences (exports, backups, restores, clean-ups, automatic backups) and the
// words of the stored-items lists. The tools fail with the English sentence; the screens show it
// in the interface language.
export const dataToolStrings = defineStrings(
  'dataTools',
  {
    messages: {
      unsupportedExport: 'This is not a supported Quenby export file.',
      missingJournalData: 'This Quenby export file is missing journal data.',
      unsupportedBackup: 'This is not a supported encrypted Quenby backup.',
      missingEncryptionData: 'This encrypted backup is missing required encryption data.',
      shortPassphrase: 'Use at least 8 characters for an encrypted backup passphrase.',
      wrongPassphrase: 'That passphrase did not unlock this backup.',
      noWebCrypto: 'Encrypted backups need Web Crypto support in this environment.',
      backupTooLarge: 'That backup is too large for this beta build to restore safely.',
      encryptedBackupTooLarge:
        'That encrypted backup is too large for this beta build to restore safely.',
      notABackup:
        'That file is not a Quenby backup. Choose a .json file that Quenby made with "Create backup".',
      encryptedNotStandard:
        'That is an encrypted Quenby backup. Choose "Restore encrypted" to open it with its passphrase.',
      standardNotEncrypted:
        'That is a Quenby backup without a passphrase. Choose "Restore standard" to restore it.',
    },
    passphrase: {
      needsDesktop:
        'Automatic backups need the Quenby desktop app, where the passphrase lives in your system keychain.',
      saveFailed: 'Quenby could not save the backup passphrase in the system keychain.',
      readFailed: 'Quenby could not read the backup passphrase from the system keychain.',
    },
    autoBackup: {
      failed: 'Quenby could not finish the automatic backup.',
      chooseFolder: 'Choose a folder for automatic backups.',
      choosePassphrase: 'Choose a passphrase for automatic backups.',
      off: 'Automatic backups are off.',
      none: 'No automatic backup yet.',
      lastBackup: 'Last backup: {moment} · {kept} kept in {folder}',
      moment: '{day} at {time}',
    },
    cleanUp: {
      nothing: 'Nothing was changed.',
      only: 'Only {list} were removed.',
      lastOfList: '{list} and {last}',
      parts: {
        aiRequests: 'the AI request records',
        aiChats: 'the saved AI chats',
        drafts: 'the drafts',
        keyRecords: 'the records of saved keys',
        cloudKeys: 'the saved cloud keys',
        someCloudKeys: 'some of the saved cloud keys',
        providers: 'the provider profiles',
        entriesAndJournals: 'the entries and journals',
        aiSettings: 'the AI settings and provider profiles',
        chats: 'the saved chats',
        preferences: 'the preferences',
      },
    },
    inventory: {
      untitledEntry: 'Untitled entry',
      journal: 'Journal',
      defaultJournal: 'Default journal',
      aiChat: 'AI Chat',
      reflectionNudge: 'Reflection Nudge',
      local: 'Local',
      cloud: 'Cloud',
      localDescription: 'Runs on this computer through Ollama.',
      cloudDescription: 'API key material is stored separately and is never included in exports.',
      newChat: 'New chat',
      messages: { one: '{count} message', other: '{count} messages' },
      requests: { one: '{count} request', other: '{count} requests' },
      chatDescription: 'Updated {date}. Estimated usage: {tokens} tokens.',
      untitledDraft: 'Untitled draft',
      draftUpdated: 'Updated {date}',
      draftDescription: 'Saved before this entry was published.',
    },
  },
  {
    messages: {
      unsupportedExport: 'Este no es un archivo de exportación de Quenby compatible.',
      missingJournalData: 'A este archivo de exportación de Quenby le faltan los datos del diario.',
      unsupportedBackup: 'Esta no es una copia de seguridad cifrada de Quenby compatible.',
      missingEncryptionData:
        'A esta copia de seguridad cifrada le faltan datos de cifrado necesarios.',
      shortPassphrase:
        'Usa al menos 8 caracteres en la frase de contraseña de una copia de seguridad cifrada.',
      wrongPassphrase: 'Esa frase de contraseña no abrió esta copia de seguridad.',
      noWebCrypto: 'Las copias de seguridad cifradas necesitan Web Crypto en este entorno.',
      backupTooLarge:
        'Esa copia de seguridad es demasiado grande para que esta versión beta la restaure con seguridad.',
      encryptedBackupTooLarge:
        'Esa copia de seguridad cifrada es demasiado grande para que esta versión beta la restaure con seguridad.',
      notABackup:
        'Ese archivo no es una copia de seguridad de Quenby. Elige un archivo .json que Quenby haya creado con «Crear copia de seguridad».',
      encryptedNotStandard:
        'Esa es una copia de seguridad cifrada de Quenby. Elige «Restaurar cifrada» para abrirla con su frase de contraseña.',
      standardNotEncrypted:
        'Esa es una copia de seguridad de Quenby sin frase de contraseña. Elige «Restaurar normal» para restaurarla.',
    },
    passphrase: {
      needsDesktop:
        'Las copias de seguridad automáticas necesitan la aplicación de escritorio de Quenby, donde la frase de contraseña se guarda en el llavero del sistema.',
      saveFailed:
        'Quenby no pudo guardar la frase de contraseña de las copias en el llavero del sistema.',
      readFailed:
        'Quenby no pudo leer la frase de contraseña de las copias en el llavero del sistema.',
    },
    autoBackup: {
      failed: 'Quenby no pudo terminar la copia de seguridad automática.',
      chooseFolder: 'Elige una carpeta para las copias de seguridad automáticas.',
      choosePassphrase: 'Elige una frase de contraseña para las copias de seguridad automáticas.',
      off: 'Las copias de seguridad automáticas están desactivadas.',
      none: 'Todavía no hay ninguna copia de seguridad automática.',
      lastBackup: 'Última copia: {moment} · {kept} guardadas en {folder}',
      moment: '{day} a las {time}',
    },
    cleanUp: {
      nothing: 'No se cambió nada.',
      only: 'Solo se eliminaron {list}.',
      lastOfList: '{list} y {last}',
      parts: {
        aiRequests: 'los registros de solicitudes de IA',
        aiChats: 'los chats de IA guardados',
        drafts: 'los borradores',
        keyRecords: 'los registros de claves guardadas',
        cloudKeys: 'las claves de la nube guardadas',
        someCloudKeys: 'algunas de las claves de la nube guardadas',
        providers: 'los perfiles de proveedor',
        entriesAndJournals: 'las entradas y los diarios',
        aiSettings: 'los ajustes de IA y los perfiles de proveedor',
        chats: 'los chats guardados',
        preferences: 'las preferencias',
      },
    },
    inventory: {
      untitledEntry: 'Entrada sin título',
      journal: 'Diario',
      defaultJournal: 'Diario predeterminado',
      aiChat: 'Chat de IA',
      reflectionNudge: 'Sugerencia de reflexión',
      local: 'Local',
      cloud: 'Nube',
      localDescription: 'Funciona en este ordenador con Ollama.',
      cloudDescription:
        'Las claves de API se guardan aparte y nunca se incluyen en las exportaciones.',
      newChat: 'Nuevo chat',
      messages: { one: '{count} mensaje', other: '{count} mensajes' },
      requests: { one: '{count} solicitud', other: '{count} solicitudes' },
      chatDescription: 'Actualizado el {date}. Uso estimado: {tokens} tokens.',
      untitledDraft: 'Borrador sin título',
      draftUpdated: 'Actualizado el {date}',
      draftDescription: 'Guardado antes de publicar esta entrada.',
    },
  },
);
