import type { StringsShape } from '../ui';
import type { shellEn } from './strings.en';

export const shellEs: StringsShape<typeof shellEn> = {
  home: {
    night: 'Buenas noches.',
    morning: 'Buenos días.',
    afternoon: 'Buenas tardes.',
    evening: 'Buenas noches.',
    newEntry: 'Nueva entrada',
    newEntrySub: 'Empieza tu reflexión de hoy',
  },
  notFound: {
    title: 'Página no encontrada',
    text: 'La página que buscas no existe o se ha movido.',
    home: 'Ir al inicio',
  },
  error: {
    title: 'Esta página no se cargó',
    text: 'Algo falló por nuestra parte. Puedes intentar recargar o volver al inicio.',
    retry: 'Reintentar',
    home: 'Ir al inicio',
  },
  pages: {
    rootTitle: 'Quenby — un lugar tranquilo para escribir tu diario',
    rootDescription:
      'Quenby es una aplicación de diario tranquila y privada. Tú escribes primero. La IA solo ayuda cuando la invitas.',
    rootShare:
      'Un diario tranquilo y privado. Tus palabras son tuyas. La IA es opcional, y siempre una ayuda, nunca una autoridad.',
    welcomeTitle: 'Bienvenida — Quenby',
    welcomeDescription: 'Un lugar tranquilo para escribir. Configura Quenby a tu manera.',
    journalTitle: 'Diario — Quenby',
    journalDescription: 'Tus entradas, guardadas en calma.',
    newEntryTitle: 'Nueva entrada — Quenby',
    newEntryDescription: 'Un espacio tranquilo y privado para escribir.',
    entryTitle: 'Entrada — Quenby',
    entryDescription: 'Lee y edita una entrada del diario.',
    chatTitle: 'Habla con Tamsel — Quenby',
    chatDescription: 'Una conversación tranquila, solo cuando tú quieras.',
    settingsTitle: 'Ajustes — Quenby',
    settingsDescription: 'Tu privacidad, los permisos de IA y el historial de solicitudes.',
  },
  sidebar: {
    label: 'Principal',
  },
};
