import { defineStrings } from '../../ui';

// Tamsel on the new-entry screen: the nudge card, his button, the header's badge and eye, and
// the nudge status popover.
export const nudgeStrings = defineStrings(
  'ai.nudges',
  {
    noProvider: 'Set up an AI provider in Settings before asking for a nudge.',
    cardName: "Tamsel's nudge",
    dismiss: 'Dismiss nudge',
    cardNote: 'A starting point, not a conclusion. You decide if it fits.',
    notThisOne: 'Not this one',
    addToEntry: 'Add to entry',
    addedPrefix: 'Tamsel nudge: ',
    askName: 'Ask Tamsel for a nudge',
    offName: 'Tamsel — nudges are off',
    hide: 'Hide Tamsel for this entry',
    show: 'Show Tamsel for this entry',
    kinds: { local: 'Local', cloud: 'Cloud' },
    off: 'off',
    badge: {
      local: 'Stays on this device',
      localTip: 'Nudges run on your own machine. Nothing leaves your device.',
      themes: 'No journal text sent to {provider} · asks first',
      themesTip:
        'Themes-only cloud nudges send no journal text. Tamsel asks before contacting {provider}.',
      excerpts: 'Sends excerpt to {provider} · asks first',
      autoTip: 'Auto nudges will ask before sending an excerpt to {provider}.',
      manualTip:
        'Tapping Tamsel will ask before sending an excerpt of what you wrote to {provider}.',
    },
    button: {
      off: 'Nudges are off',
      busy: 'Thinking quietly...',
      auto: 'Listening quietly · {kind}',
      manual: 'Tap for a nudge · {kind}',
    },
    quietByDefault: 'Tamsel is quiet by default.',
    quiet: {
      off: 'He only speaks when you tap him — and only if nudges are on.',
      manual: 'Nothing runs until you tap him. The nudge appears as a small starting point.',
      autoCloud: 'He may chime in on his own. Cloud still asks before sending each time.',
      autoLocal: 'He may chime in on his own, fully on your device.',
    },
    row: 'Reflection Nudges',
    status: {
      off: 'Off',
      on: 'On · {when} · {kind} · {depth}',
      auto: 'Automatic',
      manual: 'Only when asked',
      themes: 'Themes',
      excerpts: 'Moments',
    },
    howTitle: 'How nudges work',
    howText:
      'Tap Tamsel while writing. He returns one short prompt. If it helps, add it to the entry; if not, dismiss it.',
    noReadyCloud: 'No cloud provider with a saved key is ready yet. Add one in Settings.',
    manageLink: 'Manage nudges in Settings →',
    popoverLabel: 'Nudge status',
  },
  {
    noProvider: 'Configura un proveedor de IA en Ajustes antes de pedir una sugerencia.',
    cardName: 'Sugerencia de Tamsel',
    dismiss: 'Descartar la sugerencia',
    cardNote: 'Un punto de partida, no una conclusión. Tú decides si encaja.',
    notThisOne: 'Esta no',
    addToEntry: 'Añadir a la entrada',
    addedPrefix: 'Sugerencia de Tamsel: ',
    askName: 'Pedir una sugerencia a Tamsel',
    offName: 'Tamsel: las sugerencias están desactivadas',
    hide: 'Ocultar a Tamsel en esta entrada',
    show: 'Mostrar a Tamsel en esta entrada',
    kinds: { local: 'Local', cloud: 'Nube' },
    off: 'desactivadas',
    badge: {
      local: 'Se queda en este dispositivo',
      localTip: 'Las sugerencias se ejecutan en tu propio equipo. Nada sale de tu dispositivo.',
      themes: 'Sin texto del diario a {provider} · pregunta antes',
      themesTip:
        'Las sugerencias de solo temas en la nube no envían texto del diario. Tamsel pregunta antes de contactar con {provider}.',
      excerpts: 'Fragmento a {provider} · pregunta antes',
      autoTip: 'Las sugerencias automáticas preguntarán antes de enviar un fragmento a {provider}.',
      manualTip:
        'Al tocar a Tamsel, se te preguntará antes de enviar a {provider} un fragmento de lo que escribiste.',
    },
    button: {
      off: 'Sugerencias desactivadas',
      busy: 'Pensando en silencio...',
      auto: 'Escuchando en silencio · {kind}',
      manual: 'Toca para una sugerencia · {kind}',
    },
    quietByDefault: 'Tamsel está en silencio por defecto.',
    quiet: {
      off: 'Solo habla cuando lo tocas, y solo si las sugerencias están activadas.',
      manual:
        'No se ejecuta nada hasta que lo tocas. La sugerencia aparece como un pequeño punto de partida.',
      autoCloud:
        'Puede intervenir por su cuenta. La nube siempre pregunta antes de enviar, cada vez.',
      autoLocal: 'Puede intervenir por su cuenta, del todo en tu dispositivo.',
    },
    row: 'Sugerencias de reflexión',
    status: {
      off: 'Desactivadas',
      on: 'Activadas · {when} · {kind} · {depth}',
      auto: 'Automáticas',
      manual: 'Solo cuando las pidas',
      themes: 'Temas',
      excerpts: 'Momentos',
    },
    howTitle: 'Cómo funcionan las sugerencias',
    howText:
      'Toca a Tamsel mientras escribes. Te devuelve una sola idea breve. Si te ayuda, añádela a la entrada; si no, descártala.',
    noReadyCloud:
      'Aún no hay ningún proveedor en la nube con clave guardada. Añade uno en Ajustes.',
    manageLink: 'Gestionar las sugerencias en Ajustes →',
    popoverLabel: 'Estado de las sugerencias',
  },
);
