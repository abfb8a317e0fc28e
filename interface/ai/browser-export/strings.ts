import { defineStrings } from '../../ui';

// The dialog that prepares a Markdown file of chosen entries for an AI in the browser.
export const browserExportStrings = defineStrings(
  'ai.browserExport',
  {
    title: 'Export for browser AI',
    description:
      'Quenby creates a Markdown file from journal entries you choose. Nothing is sent from the app.',
    scopeGroup: 'Export scope',
    tiles: {
      recent30: {
        title: 'Recent 30 days',
        text: 'A useful default for reflection without sending too much.',
      },
      past7: { title: 'Past week', text: 'Small and focused for a quick check-in.' },
      dateRange: { title: 'Date range', text: 'Choose the window yourself.' },
      all: {
        title: 'All eligible',
        text: 'Uses the most recent eligible entries within the compact limit.',
      },
    },
    from: 'From',
    to: 'To',
    previewTitle: 'Export preview',
    today: 'Today',
    entries: 'Entries',
    journals: 'Journals',
    selected: '{count} selected',
    included: '{count} included',
    privacyNote: '{dateLabel}. Private, locked, and AI-excluded entries stay out.',
    moreJournals: '+{count} more',
    noEntries: 'No eligible entries match this scope.',
    moreEntries: {
      one: '{count} more entry will be included within the compact export limit.',
      other: '{count} more entries will be included within the compact export limit.',
    },
    cancel: 'Cancel',
    download: 'Download Markdown',
  },
  {
    title: 'Exportar para una IA del navegador',
    description:
      'Quenby crea un archivo Markdown con las entradas del diario que elijas. La aplicación no envía nada.',
    scopeGroup: 'Alcance de la exportación',
    tiles: {
      recent30: {
        title: 'Últimos 30 días',
        text: 'Una buena opción por defecto para reflexionar sin enviar demasiado.',
      },
      past7: { title: 'Última semana', text: 'Pequeña y centrada, para un repaso rápido.' },
      dateRange: { title: 'Rango de fechas', text: 'Elige tú el periodo.' },
      all: {
        title: 'Todas las aptas',
        text: 'Usa las entradas aptas más recientes dentro del límite compacto.',
      },
    },
    from: 'Desde',
    to: 'Hasta',
    previewTitle: 'Vista previa de la exportación',
    today: 'Hoy',
    entries: 'Entradas',
    journals: 'Diarios',
    selected: '{count} elegidas',
    included: '{count} incluidos',
    privacyNote:
      '{dateLabel}. Las entradas privadas, bloqueadas y excluidas de la IA se quedan fuera.',
    moreJournals: '+{count} más',
    noEntries: 'Ninguna entrada apta coincide con este alcance.',
    moreEntries: {
      one: 'Se incluirá {count} entrada más dentro del límite compacto de la exportación.',
      other: 'Se incluirán {count} entradas más dentro del límite compacto de la exportación.',
    },
    cancel: 'Cancelar',
    download: 'Descargar Markdown',
  },
);
