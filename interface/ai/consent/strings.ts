import { defineStrings } from '../../ui';

// The consent dialog. Its promises say the same thing in every language: what is sent, to whom,
// and for how long an allowance holds.
export const consentStrings = defineStrings(
  'ai.consent',
  {
    sessionTitle: 'Use cloud for this chat?',
    singleTitle: 'Send this to your cloud provider?',
    notInBackground: 'AI is not reading your journal in the background.',
    sessionDescription:
      'If you approve, Tamsel can keep using your selected chat context with this provider until you start a new chat.',
    singleDescription: 'Only the text below will be sent if you approve this request.',
    sessionClosing:
      'Future messages in this chat will use the same provider and current context setting without asking again.',
    singleClosing: 'Only the text below will be sent.',
    useLocal: 'Use local instead',
    cancel: 'Cancel',
    allowForChat: 'Allow for this chat',
    sendOnce: 'Send once',
    approvedTextLabel: 'The text that will be sent',
    tiles: {
      provider: 'Provider',
      context: 'Context',
      estimate: 'Estimate',
      excluded: 'Excluded',
    },
    cloud: 'Cloud',
    items: { one: '{count} item', other: '{count} items' },
    tokens: '~{tokens} tokens',
    included: 'Included {included} of {eligible} eligible entries.',
    skipped: {
      one: '{count} more stayed out to keep the request small.',
      other: '{count} more stayed out to keep the request small.',
    },
    shortened: {
      one: '{count} entry was shortened into excerpts.',
      other: '{count} entries were shortened into excerpts.',
    },
  },
  {
    sessionTitle: '¿Usar la nube en este chat?',
    singleTitle: '¿Enviar esto a tu proveedor en la nube?',
    notInBackground: 'La IA no está leyendo tu diario en segundo plano.',
    sessionDescription:
      'Si lo apruebas, Tamsel podrá seguir usando el contexto que elegiste para este chat con este proveedor hasta que empieces un chat nuevo.',
    singleDescription: 'Si apruebas esta solicitud, solo se enviará el texto de abajo.',
    sessionClosing:
      'Los próximos mensajes de este chat usarán el mismo proveedor y el ajuste de contexto actual sin volver a preguntar.',
    singleClosing: 'Solo se enviará el texto de abajo.',
    useLocal: 'Usar local en su lugar',
    cancel: 'Cancelar',
    allowForChat: 'Permitir en este chat',
    sendOnce: 'Enviar una vez',
    approvedTextLabel: 'El texto que se enviará',
    tiles: {
      provider: 'Proveedor',
      context: 'Contexto',
      estimate: 'Estimación',
      excluded: 'Excluidas',
    },
    cloud: 'Nube',
    items: { one: '{count} elemento', other: '{count} elementos' },
    tokens: '~{tokens} tokens',
    included: 'Se incluyen {included} de {eligible} entradas aptas.',
    skipped: {
      one: '{count} más se quedó fuera para que la solicitud sea pequeña.',
      other: '{count} más se quedaron fuera para que la solicitud sea pequeña.',
    },
    shortened: {
      one: '{count} entrada se acortó en fragmentos.',
      other: '{count} entradas se acortaron en fragmentos.',
    },
  },
);
