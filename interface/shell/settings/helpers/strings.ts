import { defineStrings } from '../../../ui';

// The AI helper card and the AI Helpers tab.
export const helperStrings = defineStrings(
  'helpers',
  {
    local: 'Local',
    cloud: 'Cloud',
    providerKind: 'Provider kind',
    cloudNotReady: 'Set up a cloud provider in Settings',
    whichProvider: 'Which provider',
    addProvider: { local: 'Add a local provider →', cloud: 'Add a cloud provider →' },
    nudgesIntro:
      'Nudges are small writing prompts from Tamsel. They appear only on the new-entry screen. In manual mode, nothing runs until you tap him.',
    nudgesIntroCloud: ' Cloud still asks before sending.',
    whenNudgesRun: 'When nudges run',
    triggers: { manual: 'Only when I ask', auto: 'Automatically' },
    manualLine: 'Tamsel stays quiet. Tap him in a new entry when you want a starting point.',
    autoLine: 'Tamsel may offer one nudge after you pause while writing.',
    autoCloud: 'Cloud still asks before sending each time.',
    nudgeDepth: 'Nudge depth',
    scopes: { themes: 'Themes only', excerpts: 'Specific moments' },
    themesCloud:
      'Cloud themes-only nudges send no journal text. Tamsel asks for a broad, gentle starting point, so it will be less personal.',
    themesLocal:
      'Tamsel sees only broad themes from recent entries locally. Nudges will be gentle and general, not a summary or analysis —',
    themesLocalExample: 'you often mention rest, what about today?',
    excerpts:
      'Tamsel can reference something you actually wrote — a person, a moment, a phrase. More personal, but it uses the current draft excerpt.',
    excerptsCloud: 'Cloud will still ask before sending.',
    whatIsSent: 'What Quenby sends when this runs',
    summary: {
      off: 'Nudges are off. Tamsel stays quiet — nothing is sent anywhere.',
      manual:
        "Nudges are on, but nothing is sent until you tap Tamsel. Change the trigger below if you'd rather he chime in on his own.",
      autoCloud: 'Nudges are on and automatic. Cloud still asks before sending each one.',
      autoLocal: 'Nudges are on and automatic, running locally on your device.',
      chat: 'Tamsel Chat is separate — it asks Local or Cloud each time you open one.',
    },
    features: {
      nudges: 'Reflection Nudges',
      nudgesShort: 'Nudges',
      nudgesDescription: 'A small prompt before you write.',
      chat: 'AI Chat',
    },
    privacy: {
      themesCloud:
        'No journal text is sent for cloud themes-only nudges. Quenby sends only the nudge instruction, and the cloud provider answers with a broad starting point.',
      themesLocal:
        'Recent approved entries may be used locally for broad themes. No cloud provider receives this text.',
      excerptsCloud:
        'Only the current draft excerpt you approve is sent. Private entries and entries excluded from AI stay out.',
      excerptsLocal:
        'The current draft excerpt can be used locally so Tamsel can reference something you actually wrote. Nothing leaves this device.',
    },
  },
  {
    local: 'Local',
    cloud: 'Nube',
    providerKind: 'Tipo de proveedor',
    cloudNotReady: 'Configura un proveedor en la nube en Ajustes',
    whichProvider: 'Qué proveedor',
    addProvider: {
      local: 'Añadir un proveedor local →',
      cloud: 'Añadir un proveedor en la nube →',
    },
    nudgesIntro:
      'Las sugerencias son pequeñas ideas de escritura de Tamsel. Solo aparecen en la pantalla de nueva entrada. En modo manual, no se ejecuta nada hasta que lo tocas.',
    nudgesIntroCloud: ' La nube siempre pregunta antes de enviar.',
    whenNudgesRun: 'Cuándo aparecen las sugerencias',
    triggers: { manual: 'Solo cuando lo pida', auto: 'Automáticamente' },
    manualLine:
      'Tamsel se queda en silencio. Tócalo en una nueva entrada cuando quieras un punto de partida.',
    autoLine: 'Tamsel puede ofrecerte una sugerencia cuando hagas una pausa al escribir.',
    autoCloud: 'La nube siempre pregunta antes de enviar, cada vez.',
    nudgeDepth: 'Profundidad de las sugerencias',
    scopes: { themes: 'Solo temas', excerpts: 'Momentos concretos' },
    themesCloud:
      'Las sugerencias de solo temas en la nube no envían texto del diario. Tamsel pide un punto de partida amplio y amable, así que serán menos personales.',
    themesLocal:
      'Tamsel solo ve temas generales de las entradas recientes, en local. Las sugerencias serán amables y generales, no un resumen ni un análisis:',
    themesLocalExample: 'sueles hablar de descansar, ¿y hoy?',
    excerpts:
      'Tamsel puede mencionar algo que escribiste de verdad: una persona, un momento, una frase. Es más personal, pero usa el fragmento del borrador actual.',
    excerptsCloud: 'La nube seguirá preguntando antes de enviar.',
    whatIsSent: 'Qué envía Quenby cuando se ejecuta',
    summary: {
      off: 'Las sugerencias están desactivadas. Tamsel se queda en silencio: no se envía nada a ningún sitio.',
      manual:
        'Las sugerencias están activadas, pero no se envía nada hasta que tocas a Tamsel. Cambia el modo de abajo si prefieres que intervenga por su cuenta.',
      autoCloud:
        'Las sugerencias están activadas y son automáticas. La nube siempre pregunta antes de enviar cada una.',
      autoLocal: 'Las sugerencias están activadas y son automáticas, en local en tu dispositivo.',
      chat: 'El chat con Tamsel va aparte: pregunta Local o Nube cada vez que abres uno.',
    },
    features: {
      nudges: 'Sugerencias de reflexión',
      nudgesShort: 'Sugerencias',
      nudgesDescription: 'Una pequeña idea antes de escribir.',
      chat: 'Chat con IA',
    },
    privacy: {
      themesCloud:
        'Con las sugerencias de solo temas en la nube no se envía texto del diario. Quenby envía solo la instrucción de la sugerencia, y el proveedor responde con un punto de partida amplio.',
      themesLocal:
        'Las entradas recientes aprobadas pueden usarse en local para temas generales. Ningún proveedor en la nube recibe este texto.',
      excerptsCloud:
        'Solo se envía el fragmento del borrador actual que apruebes. Las entradas privadas y las excluidas de la IA se quedan fuera.',
      excerptsLocal:
        'El fragmento del borrador actual puede usarse en local para que Tamsel mencione algo que escribiste de verdad. Nada sale de este dispositivo.',
    },
  },
);
