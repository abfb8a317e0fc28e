import type { StringsShape } from '../../ui';
import type { welcomeEn } from './strings.en';

export const welcomeEs: StringsShape<typeof welcomeEn> = {
  frame: {
    skip: 'Omitir configuración',
    back: 'Atrás',
    hint: 'Pulsa Intro para continuar · ← → para moverte',
    next: 'Continuar',
    finish: 'Abrir Quenby',
    progress: 'Paso {step} de {count}',
  },
  intro: {
    heading: 'Un lugar tranquilo para escribir.',
    line: 'Escribir un diario. Reflexionar. Notar tus propios patrones.',
    small: 'Sin cuenta. Sin feed. Nada que optimizar.',
  },
  offer: {
    heading: 'Tres cosas que hace.',
    cards: {
      write: {
        title: 'Escribe con libertad.',
        body: 'Una página en blanco que no te lleva la contraria.',
      },
      reflect: {
        title: 'Reflexiona a tu ritmo.',
        body: 'Nada te vigila. Nada te puntúa.',
      },
      notice: {
        title: 'Descubre patrones que no veías.',
        body: 'Solo cuando pides ayuda, nunca por su cuenta.',
      },
    },
  },
  name: {
    heading: 'Ponle nombre a tu espacio.',
    text: 'Dale a este espacio de diario local el nombre que quieras. Puedes cambiarlo cuando quieras en Ajustes.',
    cardTitle: 'Tu perfil local',
    cardText: 'Una etiqueta sencilla para este espacio de diario en este dispositivo.',
    label: 'Nombre del espacio',
    save: 'Guardar',
  },
  waiting: {
    heading: 'La mayoría de las apps te imponen la IA.',
    second: 'Quenby espera.',
    text: 'Aquí empieza cada asistente. Tú decides si activas alguno, y cuándo.',
    off: 'IA: desactivada',
    on: 'IA: activada',
    preview: 'Vista previa',
    quoteOff: 'Tamsel está dormido. Nada te observa. Solo tú y la página.',
    quoteOn: 'Tamsel escucha, pero solo cuando lo tocas.',
    footer: 'Tu diario no es un conjunto de datos. Tu estado de ánimo no es una puntuación.',
  },
  ways: {
    heading: 'Cuatro formas de usar la IA.',
    text: 'Es solo una guía rápida. Aquí no eliges ninguna.',
    small: 'Más adelante, cada asistente puede tener su propio ajuste.',
    boxTitle: 'Ver las opciones',
    badge: 'No es un ajuste',
    off: {
      title: 'Desactivada',
      short: 'No se ejecuta nada. No se envía nada.',
      detail:
        'El asistente está en reposo. No se analiza ningún texto ni sale ninguna solicitud. Puedes seguir escribiendo y reflexionando por tu cuenta.',
      note: 'El camino más tranquilo.',
    },
    local: {
      title: 'Solo local',
      short: 'Se ejecuta en tu ordenador.',
      detail:
        'Usa un modelo instalado en tu equipo a través de Ollama. Lo que escribes nunca sale del dispositivo.',
      note: 'Privado, más lento, totalmente tuyo.',
    },
    cloud: {
      title: 'Nube con confirmación',
      short: 'Envía solo lo que apruebas.',
      detail:
        'Usa un proveedor en la nube con tu propia clave. Quenby te muestra exactamente lo que se enviaría y espera a que digas que sí.',
      note: 'Cómodo, siempre con tu aprobación primero.',
    },
    ask: {
      title: 'Preguntar cada vez',
      short: 'Eliges en cada solicitud.',
      detail:
        'Quenby te pregunta Local o Nube cada vez que usas un asistente, para que nunca vaya en piloto automático.',
      note: 'Control total.',
    },
  },
  tamsel: {
    alt: 'Tamsel, una piedrecita con ojos saltones',
    heading: 'Hay una piedrecita llamada Tamsel.',
    text: 'Se sienta en una esquina de tu diario. Solo habla cuando lo tocas. Nada más.',
    line: 'Sin ventanas emergentes. Sin sugerencias por su cuenta. Sin leer mientras escribes.',
  },
  paths: {
    heading: 'No tienes que conectar la IA aquí.',
    text: 'Si prefieres usar una IA en tu navegador, Quenby puede preparar el contexto del diario que elijas en Markdown. Revisas el archivo antes de llevarlo a ningún otro sitio.',
    cards: {
      chat: {
        title: 'Conversa aquí cuando quieras.',
        body: 'Tamsel puede guardar la conversación dentro de Quenby.',
      },
      export: {
        title: 'Exporta contexto del diario.',
        body: 'Elige entradas y crea un archivo Markdown para otra IA.',
      },
      any: {
        title: 'Usa la IA en la que confíes.',
        body: 'Gemini, Claude, ChatGPT o ninguna. Tú eliges el camino.',
      },
    },
    line: 'Tu diario sigue siendo tuyo. Exporta solo lo que decidas llevar a otro sitio.',
  },
  helpers: {
    heading: 'Aquí todo está desactivado.',
    text: 'Activa solo lo que quieras. Puedes cambiar todo esto más tarde en Ajustes.',
    footer:
      'Los proveedores (claves, modelos locales) se configuran en Ajustes cuando quieras: no necesitas ninguna clave para empezar a escribir.',
  },
  summary: {
    heading: 'Todo listo.',
    text: 'Cambia cualquier cosa cuando quieras en Ajustes → Asistentes de IA.',
    on: 'Activados',
    off: 'Desactivados',
    local: 'Local',
    cloud: 'Nube',
    line: 'Tu diario no es un conjunto de datos. Tú decides lo que importa.',
  },
};
