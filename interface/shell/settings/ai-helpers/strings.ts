import { defineStrings } from '../../../ui';

// The AI Chat card of the AI Helpers tab: the chat defaults.
export const chatCardStrings = defineStrings(
  'settings.chatCard',
  {
    title: 'AI Chat',
    intro: 'Defaults for talking with Tamsel. You can still change context inside each chat.',
    thisMonth: 'This month',
    figures: '~{used} / {limit} tokens',
    defaultContext: 'Default journal context',
    defaultStyle: 'Default reflection style',
    promptIncluded: 'Prompt included',
    customInstruction: 'Custom instruction',
    customPlaceholder:
      'Tell Tamsel how to respond. For example: be brief, ask one question, focus on patterns over time.',
    cloudApproval: 'Cloud approval',
    cloudApprovalLine:
      'Once per chat keeps conversation smooth while still making cloud use explicit.',
    limit: 'Monthly token comfort limit',
    limitLine: 'Quenby pauses chat requests that would pass this comfort limit.',
    scopes: {
      last30Days: {
        label: 'Past month',
        description: 'A good default for personal patterns without sending too much.',
      },
      last7Days: {
        label: 'Past week',
        description: 'Best for weekly reflections and recent events.',
      },
      relevant: {
        label: 'Relevant entries',
        description: 'Searches approved entries for context related to your message.',
      },
      noJournalContext: {
        label: 'No journal',
        description: 'Chat without journal context unless you change it.',
      },
    },
    selectedDates: 'Selected dates',
    presets: {
      gentleReflection: {
        label: 'Gentle reflection',
        description: 'A calm default for everyday journaling.',
      },
      lifePatterns: {
        label: 'Patterns and tendencies',
        description: 'Good for noticing repeated themes without over-reading them.',
      },
      weeklyReview: {
        label: 'Weekly review',
        description: 'Useful for asking what the past week may be showing.',
      },
      openConversation: {
        label: 'Open conversation',
        description: 'More like talking directly, with less structure.',
      },
      custom: { label: 'Custom', description: 'Use the instruction written below.' },
    },
    consent: { perSession: 'Approve once per chat', everyMessage: 'Ask every message' },
  },
  {
    title: 'Chat con IA',
    intro:
      'Valores por defecto para hablar con Tamsel. Puedes cambiar el contexto dentro de cada chat.',
    thisMonth: 'Este mes',
    figures: '~{used} de {limit} tokens',
    defaultContext: 'Contexto del diario por defecto',
    defaultStyle: 'Estilo de reflexión por defecto',
    promptIncluded: 'Instrucción incluida',
    customInstruction: 'Instrucción personalizada',
    customPlaceholder:
      'Dile a Tamsel cómo responder. Por ejemplo: sé breve, haz una sola pregunta, fíjate en los patrones a lo largo del tiempo.',
    cloudApproval: 'Aprobación para la nube',
    cloudApprovalLine:
      'Aprobar una vez por chat mantiene la conversación fluida y deja claro cuándo se usa la nube.',
    limit: 'Límite mensual de tokens',
    limitLine: 'Quenby pausa las solicitudes de chat que superarían este límite.',
    scopes: {
      last30Days: {
        label: 'Último mes',
        description:
          'Una buena opción por defecto para ver patrones personales sin enviar demasiado.',
      },
      last7Days: {
        label: 'Última semana',
        description: 'Lo mejor para reflexiones semanales y hechos recientes.',
      },
      relevant: {
        label: 'Entradas relevantes',
        description: 'Busca en las entradas aprobadas contexto relacionado con tu mensaje.',
      },
      noJournalContext: {
        label: 'Sin diario',
        description: 'Chatea sin contexto del diario, salvo que lo cambies.',
      },
    },
    selectedDates: 'Fechas elegidas',
    presets: {
      gentleReflection: {
        label: 'Reflexión amable',
        description: 'Una opción tranquila para escribir cada día.',
      },
      lifePatterns: {
        label: 'Patrones y tendencias',
        description: 'Para notar temas que se repiten sin darles demasiada importancia.',
      },
      weeklyReview: {
        label: 'Repaso semanal',
        description: 'Útil para preguntarte qué puede estar mostrando la última semana.',
      },
      openConversation: {
        label: 'Conversación abierta',
        description: 'Más como hablar directamente, con menos estructura.',
      },
      custom: { label: 'Personalizada', description: 'Usa la instrucción escrita abajo.' },
    },
    consent: { perSession: 'Aprobar una vez por chat', everyMessage: 'Preguntar en cada mensaje' },
  },
);
