import { defineStrings } from '../../../ui';

// The Request History tab and the sheet that shows one request.
export const historyStrings = defineStrings(
  'settings.history',
  {
    emptyTitle: 'Nothing here yet.',
    emptyText:
      "AI hasn't been used. When it is, every request appears here — with the exact text that was shared.",
    samples: 'See sample entries',
    view: 'View',
    /** The View button's name: what it opens. */
    viewName: 'View {feature} request, {when}',
    export: 'Export history (.json)',
    clear: 'Clear all',
    clearTitle: 'Clear all request history?',
    clearBody:
      'This removes every AI request record on this device, with the text that was shared. Saved chats stay.',
    clearCancel: 'Cancel',
    copy: 'Copy',
    copied: 'Copied',
    copyFailed: 'The text could not be copied to the clipboard.',
    remove: 'Delete from history',
    sentTo: 'Sent to {label} · {when}',
    tokens: '~{count} tokens',
    ago: {
      minutes: { one: '{count}m ago', other: '{count}m ago' },
      hours: { one: '{count}h ago', other: '{count}h ago' },
      days: { one: '{count}d ago', other: '{count}d ago' },
    },
    budget: {
      included: 'Included {included} of {eligible} eligible entries · about {tokens} tokens.',
      skipped: {
        one: '{count} stayed out to keep the request small.',
        other: '{count} stayed out to keep the request small.',
      },
      shortened: { one: '{count} entry was shortened.', other: '{count} entries were shortened.' },
    },
    // What a record says it shared: stored in English when it was made, shown by its wording.
    summaries: {
      sampleChat: 'Shared: your message + entries you added as context.',
      sampleNudge: 'Shared: themes from the last 3 entries.',
      one: 'Shared: {count} approved context item · about {tokens} tokens.',
      other: 'Shared: {count} approved context items · about {tokens} tokens.',
      oneExcluded:
        'Shared: {count} approved context item; excluded {excluded} · about {tokens} tokens.',
      otherExcluded:
        'Shared: {count} approved context items; excluded {excluded} · about {tokens} tokens.',
    },
  },
  {
    emptyTitle: 'Aún no hay nada aquí.',
    emptyText:
      'La IA aún no se ha usado. Cuando se use, cada solicitud aparecerá aquí, con el texto exacto que se compartió.',
    samples: 'Ver entradas de ejemplo',
    view: 'Ver',
    viewName: 'Ver la solicitud de {feature}, {when}',
    export: 'Exportar historial (.json)',
    clear: 'Borrar todo',
    clearTitle: '¿Borrar todo el historial de solicitudes?',
    clearBody:
      'Esto elimina de este dispositivo todos los registros de solicitudes a la IA, con el texto que se compartió. Los chats guardados se quedan.',
    clearCancel: 'Cancelar',
    copy: 'Copiar',
    copied: 'Copiado',
    copyFailed: 'No se ha podido copiar el texto al portapapeles.',
    remove: 'Eliminar del historial',
    sentTo: 'Enviada a {label} · {when}',
    tokens: 'unos {count} tokens',
    ago: {
      minutes: { one: 'hace {count} min', other: 'hace {count} min' },
      hours: { one: 'hace {count} h', other: 'hace {count} h' },
      days: { one: 'hace {count} día', other: 'hace {count} días' },
    },
    budget: {
      included: 'Se incluyeron {included} de {eligible} entradas posibles · unos {tokens} tokens.',
      skipped: {
        one: '{count} se quedó fuera para que la solicitud fuera pequeña.',
        other: '{count} se quedaron fuera para que la solicitud fuera pequeña.',
      },
      shortened: { one: 'Se acortó {count} entrada.', other: 'Se acortaron {count} entradas.' },
    },
    summaries: {
      sampleChat: 'Compartido: tu mensaje y las entradas que añadiste como contexto.',
      sampleNudge: 'Compartido: temas de las últimas 3 entradas.',
      one: 'Compartido: {count} elemento de contexto aprobado · unos {tokens} tokens.',
      other: 'Compartido: {count} elementos de contexto aprobados · unos {tokens} tokens.',
      oneExcluded:
        'Compartido: {count} elemento de contexto aprobado; excluidos {excluded} · unos {tokens} tokens.',
      otherExcluded:
        'Compartido: {count} elementos de contexto aprobados; excluidos {excluded} · unos {tokens} tokens.',
    },
  },
);
