import { defineStrings } from '../area-strings';

// The sentences made outside the screens: the host's failure and status sentences, and the
// storage layer's own. They reach the screens as English text; `sentenceIn` finds them here and
// shows them in the interface language. A sentence with a variable part names it {likeThis}.

const en = {
  vault: {
    cannotRead: 'Quenby could not read the local vault.',
    cannotSave: 'Quenby could not save that local vault value.',
    cannotRemove: 'Quenby could not remove that local vault value.',
    keyNotAllowed: 'That local vault key is not allowed.',
    noDataFolder: 'Quenby could not locate the local app data folder.',
    cannotPrepareFolder: 'Quenby could not prepare the local vault folder.',
    notReadable: 'A local vault value is not readable.',
    unsupported: 'This local vault value uses an unsupported format.',
    missingNonce: 'A local vault value is missing its encryption nonce.',
    invalidNonce: 'A local vault value has an invalid encryption nonce.',
    missingPayload: 'A local vault value is missing its encrypted content.',
    cannotOpenKey: 'Quenby could not open the local vault key.',
    cannotUnlock: 'Quenby could not unlock a local vault value.',
    notText: 'A local vault value is not valid text.',
    cannotPrepareEncryption: 'Quenby could not prepare local vault encryption.',
    cannotEncrypt: 'Quenby could not encrypt that local vault value.',
    keyRead: 'Quenby could not read the local vault key.',
    keyCreate: 'Quenby could not create a local vault key.',
    keySave: 'Quenby could not save the local vault key.',
    keyNotReadable: 'The local vault key is not readable.',
    keySize: 'The local vault key has an unexpected size.',
    busy: 'Quenby is still taking in other large changes. Try again in a moment.',
  },
  keychain: {
    cannotOpen: 'Quenby could not open the system keychain.',
    cannotRead: 'Quenby could not read that key from the system keychain.',
    cannotSave: 'Quenby could not save that key in the system keychain.',
    cannotRemove: 'Quenby could not remove that key from the system keychain.',
    tooLong: 'That key is longer than Quenby can save safely.',
    invalidProfile: 'That provider profile is not valid.',
  },
  backups: {
    badName: 'Quenby only writes backup files with its own names.',
    noFolder: 'Choose a backup folder first.',
    notAbsolute: 'The backup folder must be a full path, starting with /.',
    folderMissing: 'Quenby could not find the backup folder.',
    notAFolder: 'The backup folder is a file, not a folder.',
    keepOutOfRange: 'Quenby keeps between 1 and 100 automatic backups.',
    diskFull: 'There is not enough free space in the backup folder.',
    notAllowed: 'Quenby is not allowed to write in the backup folder.',
    writeFailed: 'Quenby could not write the backup file.',
    noChooser: 'Quenby could not show the folder chooser.',
  },
  links: {
    noBrowser: 'Quenby could not open your browser.',
    cannotOpen: 'Quenby could not open that link.',
    webOnly: 'Quenby only opens web links from here.',
  },
  commands: {
    ownPageOnly: "Commands are only available to Quenby's own page.",
    cannotTake: 'Quenby could not take that command.',
    cannotAnswer: 'Quenby could not answer that command.',
    notFound: 'Command not found.',
    notJson: 'The command arguments are not valid JSON.',
    notObject: 'The command arguments must be a JSON object.',
    noChannel: 'The Quenby desktop command channel is not available.',
  },
  approvals: {
    cannotPrepare: 'Quenby could not prepare this approval.',
    cannotVerify: 'Quenby could not verify this approval.',
    needsFresh: 'This AI request needs a fresh approval before it can be sent.',
  },
  models: {
    cannotPrepareCheck: 'Quenby could not prepare the Ollama check.',
    cannotPrepareDownload: 'Quenby could not prepare the model download.',
    notReachable: 'Ollama is not reachable yet. Open Ollama, then check again.',
    checkRefused: 'Ollama answered, but it did not accept the check.',
    noModels: 'Ollama is running. No models are installed yet.',
    running: 'Ollama is running with {count} saved model(s).',
    pullCouldNotReach: 'Quenby could not reach Ollama. Open Ollama before downloading a model.',
    pullUnreadable: 'Ollama answered, but Quenby could not read the download result.',
    pullFailed: 'Ollama could not download that model. Check the model name and try again.',
    pullFailedSaying: 'Ollama could not download that model. {detail}',
    chooseModel: 'Choose a model before downloading.',
    downloaded: 'Model downloaded. You can test and save this local provider.',
  },
  providers: {
    cannotPrepare: 'Quenby could not prepare the provider request.',
    missingKey: 'This cloud profile is missing its saved API key. Update it in Settings first.',
    unreadable: '{label} answered, but Quenby could not read the response.',
    foreignService:
      "Quenby did not send this request: the {label} server on this computer is run by another user's account.",
    ollamaUnreachable:
      'Quenby could not reach Ollama. Make sure Ollama is open, the model is installed, and the local server is running.',
    noAnswer:
      '{label} did not answer. Check your connection, saved key, model, and provider account, then try again.',
    badRequest:
      'The provider could not use this request. Check the selected model and provider setup.',
    keyRejected: 'The provider rejected this key. Update the saved key in Settings and try again.',
    notFound:
      'The provider could not find that model or endpoint. Check the model name in Settings.',
    rateLimited: 'The provider is rate limiting this account right now. You can try again later.',
    trouble: '{label} is having trouble right now. You can try again later.',
    rejected:
      'The provider rejected this request. Check the saved key, model, and provider settings.',
    said: 'Provider said: {detail}',
  },
  // The storage layer's own sentences, said in the interface rather than by the host.
  device: {
    journalUnreadable: 'Quenby could not read part of your journal in the local vault.',
    notKeptWhileClosed: 'Quenby could not keep a change on this device while the vault is closed.',
    notKept: 'Quenby could not keep that change on this device.',
    copyDropped:
      'Quenby could not keep a local copy of a change until the vault confirms it; the older copy was dropped.',
    timeout: 'Quenby did not hear back from the local vault in time.',
    nothingChanged: 'Nothing was changed.',
    someNotKept: 'Some of the change may not have been kept.',
    putBackAtOnce: 'Your workspace was put back as it was; nothing was changed.',
    putBackAtNextStart: 'Quenby will put your workspace back as it was the next time it starts.',
    noCopyToPutBack: 'Quenby could not find the workspace from before that change.',
    cannotPutBack: 'Quenby could not put back the workspace from before an unfinished restore.',
    rootMissing: 'Quenby could not find the desktop app root element.',
  },
};

export const hostStrings = defineStrings('host', en, {
  vault: {
    cannotRead: 'Quenby no pudo leer la bóveda local.',
    cannotSave: 'Quenby no pudo guardar ese valor en la bóveda local.',
    cannotRemove: 'Quenby no pudo quitar ese valor de la bóveda local.',
    keyNotAllowed: 'Esa clave de la bóveda local no está permitida.',
    noDataFolder:
      'Quenby no pudo encontrar la carpeta de datos de la aplicación en este dispositivo.',
    cannotPrepareFolder: 'Quenby no pudo preparar la carpeta de la bóveda local.',
    notReadable: 'Un valor de la bóveda local no se puede leer.',
    unsupported: 'Este valor de la bóveda local usa un formato que Quenby no admite.',
    missingNonce: 'A un valor de la bóveda local le falta su nonce de cifrado.',
    invalidNonce: 'Un valor de la bóveda local tiene un nonce de cifrado no válido.',
    missingPayload: 'A un valor de la bóveda local le falta su contenido cifrado.',
    cannotOpenKey: 'Quenby no pudo abrir la clave de la bóveda local.',
    cannotUnlock: 'Quenby no pudo desbloquear un valor de la bóveda local.',
    notText: 'Un valor de la bóveda local no es un texto válido.',
    cannotPrepareEncryption: 'Quenby no pudo preparar el cifrado de la bóveda local.',
    cannotEncrypt: 'Quenby no pudo cifrar ese valor de la bóveda local.',
    keyRead: 'Quenby no pudo leer la clave de la bóveda local.',
    keyCreate: 'Quenby no pudo crear una clave para la bóveda local.',
    keySave: 'Quenby no pudo guardar la clave de la bóveda local.',
    keyNotReadable: 'La clave de la bóveda local no se puede leer.',
    keySize: 'La clave de la bóveda local tiene un tamaño inesperado.',
    busy: 'Quenby todavía está recibiendo otros cambios grandes. Vuelve a intentarlo en un momento.',
  },
  keychain: {
    cannotOpen: 'Quenby no pudo abrir el llavero del sistema.',
    cannotRead: 'Quenby no pudo leer esa clave del llavero del sistema.',
    cannotSave: 'Quenby no pudo guardar esa clave en el llavero del sistema.',
    cannotRemove: 'Quenby no pudo quitar esa clave del llavero del sistema.',
    tooLong: 'Esa clave es más larga de lo que Quenby puede guardar con seguridad.',
    invalidProfile: 'Ese perfil de proveedor no es válido.',
  },
  backups: {
    badName: 'Quenby solo escribe copias de seguridad con sus propios nombres.',
    noFolder: 'Primero elige una carpeta para las copias de seguridad.',
    notAbsolute:
      'La carpeta de las copias de seguridad debe ser una ruta completa, que empiece por /.',
    folderMissing: 'Quenby no encontró la carpeta de las copias de seguridad.',
    notAFolder: 'La carpeta de las copias de seguridad es un archivo, no una carpeta.',
    keepOutOfRange: 'Quenby guarda entre 1 y 100 copias de seguridad automáticas.',
    diskFull: 'No queda suficiente espacio libre en la carpeta de las copias de seguridad.',
    notAllowed: 'Quenby no tiene permiso para escribir en la carpeta de las copias de seguridad.',
    writeFailed: 'Quenby no pudo escribir el archivo de la copia de seguridad.',
    noChooser: 'Quenby no pudo mostrar el selector de carpetas.',
  },
  links: {
    noBrowser: 'Quenby no pudo abrir tu navegador.',
    cannotOpen: 'Quenby no pudo abrir ese enlace.',
    webOnly: 'Desde aquí, Quenby solo abre enlaces web.',
  },
  commands: {
    ownPageOnly: 'Los comandos solo están disponibles para la propia página de Quenby.',
    cannotTake: 'Quenby no pudo aceptar ese comando.',
    cannotAnswer: 'Quenby no pudo responder a ese comando.',
    notFound: 'No se encontró el comando.',
    notJson: 'Los argumentos del comando no son un JSON válido.',
    notObject: 'Los argumentos del comando deben ser un objeto JSON.',
    noChannel: 'El canal de comandos de Quenby para escritorio no está disponible.',
  },
  approvals: {
    cannotPrepare: 'Quenby no pudo preparar esta aprobación.',
    cannotVerify: 'Quenby no pudo verificar esta aprobación.',
    needsFresh: 'Esta solicitud a la IA necesita una nueva aprobación antes de enviarse.',
  },
  models: {
    cannotPrepareCheck: 'Quenby no pudo preparar la comprobación de Ollama.',
    cannotPrepareDownload: 'Quenby no pudo preparar la descarga del modelo.',
    notReachable: 'Todavía no se puede contactar con Ollama. Abre Ollama y vuelve a comprobarlo.',
    checkRefused: 'Ollama respondió, pero no aceptó la comprobación.',
    noModels: 'Ollama está en marcha. Todavía no hay modelos instalados.',
    running: 'Ollama está en marcha con {count} modelo(s) guardado(s).',
    pullCouldNotReach:
      'Quenby no pudo contactar con Ollama. Abre Ollama antes de descargar un modelo.',
    pullUnreadable: 'Ollama respondió, pero Quenby no pudo leer el resultado de la descarga.',
    pullFailed:
      'Ollama no pudo descargar ese modelo. Revisa el nombre del modelo y vuelve a intentarlo.',
    pullFailedSaying: 'Ollama no pudo descargar ese modelo. {detail}',
    chooseModel: 'Elige un modelo antes de descargarlo.',
    downloaded: 'Modelo descargado. Ya puedes probar y guardar este proveedor local.',
  },
  providers: {
    cannotPrepare: 'Quenby no pudo preparar la solicitud al proveedor.',
    missingKey:
      'A este perfil en la nube le falta su clave de API guardada. Actualízala primero en Ajustes.',
    unreadable: '{label} respondió, pero Quenby no pudo leer la respuesta.',
    foreignService:
      'Quenby no envió esta solicitud: el servidor de {label} en este ordenador lo ejecuta la cuenta de otro usuario.',
    ollamaUnreachable:
      'Quenby no pudo contactar con Ollama. Comprueba que Ollama está abierto, que el modelo está instalado y que el servidor local está en marcha.',
    noAnswer:
      '{label} no respondió. Revisa tu conexión, la clave guardada, el modelo y tu cuenta del proveedor, y vuelve a intentarlo.',
    badRequest:
      'El proveedor no pudo usar esta solicitud. Revisa el modelo elegido y la configuración del proveedor.',
    keyRejected:
      'El proveedor rechazó esta clave. Actualiza la clave guardada en Ajustes y vuelve a intentarlo.',
    notFound:
      'El proveedor no encontró ese modelo o esa dirección. Revisa el nombre del modelo en Ajustes.',
    rateLimited:
      'El proveedor está limitando las solicitudes de esta cuenta ahora mismo. Puedes volver a intentarlo más tarde.',
    trouble: '{label} tiene problemas ahora mismo. Puedes volver a intentarlo más tarde.',
    rejected:
      'El proveedor rechazó esta solicitud. Revisa la clave guardada, el modelo y los ajustes del proveedor.',
    said: 'El proveedor dijo: {detail}',
  },
  device: {
    journalUnreadable: 'Quenby no pudo leer parte de tu diario en la bóveda local.',
    notKeptWhileClosed:
      'Quenby no pudo conservar un cambio en este dispositivo mientras la bóveda está cerrada.',
    notKept: 'Quenby no pudo conservar ese cambio en este dispositivo.',
    copyDropped:
      'Quenby no pudo conservar una copia local de un cambio hasta que la bóveda lo confirme; se descartó la copia anterior.',
    timeout: 'La bóveda local no respondió a tiempo a Quenby.',
    nothingChanged: 'No se cambió nada.',
    someNotKept: 'Puede que parte del cambio no se haya guardado.',
    putBackAtOnce: 'Tu espacio volvió a quedar como estaba; no se cambió nada.',
    putBackAtNextStart: 'Quenby dejará tu espacio como estaba la próxima vez que se abra.',
    noCopyToPutBack: 'Quenby no encontró el espacio de antes de ese cambio.',
    cannotPutBack:
      'Quenby no pudo devolver el espacio a como estaba antes de una restauración sin terminar.',
    rootMissing: 'Quenby no encontró el elemento raíz de la aplicación de escritorio.',
  },
});
