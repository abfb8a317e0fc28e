import { defineStrings, localeOf, type Language } from '../../ui';
import { draftTexts } from './draft';

// What the context views say about a scope, the journal-for-AI file's headings and notes, and
// the draft's warnings (which reach the screen as English sentences). Entry text and the text
// sent to a model are never in here.
export const contextStrings = defineStrings(
  'ai.context',
  {
    range: '{from} to {to}',
    beginning: 'Beginning',
    noJournalContext: 'No journal context',
    relevant: 'Relevant eligible entries',
    allEligible: 'All eligible entries',
    past7: 'Past 7 days',
    recent30: 'Recent 30 days',
    untitled: 'Untitled entry',
    unknownJournal: 'Unknown journal',
    file: {
      title: '# Quenby Journal Context',
      intro:
        'This Markdown file was created because the user chose to bring selected journal context to another AI app.',
      privacyHeading: '## Privacy notes',
      notSent: '- Quenby did not send this file anywhere.',
      leftOut: '- Private, locked, and AI-excluded entries were left out.',
      review: '- Review this file before uploading or pasting it into another AI.',
      summaryHeading: '## Export summary',
      created: '- Created: {date}',
      scope: '- Scope: {scope}',
      included: '- Entries included: {count}',
      eligible: '- Eligible entries found: {count}',
      excluded: '- Entries excluded for privacy: {count}',
      limit: '- Entry limit: {count}',
      budget: '- Character budget: {count}',
      shortened: '- Entries shortened: {count}',
      skipped: '- Entries skipped after the budget filled: {count}',
      entriesHeading: '## Entries',
      journal: '- Journal: {name}',
      unknownJournal: 'Unknown',
      topics: '- Topics: {list}',
      moods: '- Moods: {list}',
      shortenedNote: '- Note: This entry was shortened to keep the export compact.',
      shortenedMarker: '[Entry shortened here.]',
      imageOmitted: '[Image omitted]',
      nothingMatched: '_No eligible journal entries matched this export._',
    },
    draft: draftTexts,
  },
  {
    range: 'Del {from} al {to}',
    beginning: 'principio',
    noJournalContext: 'Sin contexto del diario',
    relevant: 'Entradas relevantes y aptas',
    allEligible: 'Todas las entradas aptas',
    past7: 'Últimos 7 días',
    recent30: 'Últimos 30 días',
    untitled: 'Entrada sin título',
    unknownJournal: 'Diario desconocido',
    file: {
      title: '# Contexto del diario de Quenby',
      intro:
        'Este archivo Markdown se creó porque el usuario eligió llevar contexto seleccionado de su diario a otra aplicación de IA.',
      privacyHeading: '## Notas de privacidad',
      notSent: '- Quenby no ha enviado este archivo a ningún sitio.',
      leftOut: '- Las entradas privadas, bloqueadas y excluidas de la IA se dejaron fuera.',
      review: '- Revisa este archivo antes de subirlo o pegarlo en otra IA.',
      summaryHeading: '## Resumen de la exportación',
      created: '- Creado: {date}',
      scope: '- Alcance: {scope}',
      included: '- Entradas incluidas: {count}',
      eligible: '- Entradas aptas encontradas: {count}',
      excluded: '- Entradas excluidas por privacidad: {count}',
      limit: '- Límite de entradas: {count}',
      budget: '- Presupuesto de caracteres: {count}',
      shortened: '- Entradas acortadas: {count}',
      skipped: '- Entradas omitidas al llenarse el presupuesto: {count}',
      entriesHeading: '## Entradas',
      journal: '- Diario: {name}',
      unknownJournal: 'Desconocido',
      topics: '- Temas: {list}',
      moods: '- Estados de ánimo: {list}',
      shortenedNote: '- Nota: Esta entrada se acortó para que la exportación siga siendo compacta.',
      shortenedMarker: '[Entrada acortada aquí.]',
      imageOmitted: '[Imagen omitida]',
      nothingMatched: '_Ninguna entrada apta del diario coincide con esta exportación._',
    },
    draft: {
      off: 'Esta función de IA está desactivada.',
      needsProviderChoice: 'Elige local o nube antes de que se ejecute esta función.',
      needsCloudConfirmation:
        'Solo el texto que muestra este borrador debería enviarse al proveedor en la nube elegido.',
      privateWarning: 'Las entradas privadas están excluidas de la IA.',
      lockedWarning: 'Las entradas bloqueadas están excluidas de la IA.',
      excludedWarning: 'Las entradas marcadas como excluidas no se usan.',
      limitedWarning:
        'El contexto de la IA se limita a los fragmentos más relevantes para ahorrar tokens.',
      timeWindowWarning: 'Esta solicitud usa un periodo reciente deducido de tu mensaje.',
      cloudWarning: 'Las solicitudes a la nube necesitan confirmación antes.',
    },
  },
);

/**
 * The locale dates are written in. English keeps the one it was given (the platform's when
 * none), as it always has; Spanish dates are Spanish.
 */
export function dateLocale(language: Language, locale: string | undefined): string | undefined {
  return language === 'en' ? locale : (locale ?? localeOf(language));
}
