import { defineStrings } from '../../ui';

// What shows while Quenby opens, and if it cannot. The boot screen is drawn before any script of
// the interface runs, so desktop.html and public/language-boot.js carry "opening" themselves;
// a test keeps them in step with this table.
export const startupStrings = defineStrings(
  'startup',
  {
    opening: 'Opening Quenby',
    failedTitle: 'Quenby could not finish opening.',
    failedAdvice: 'Restart Quenby and try again. Your journal data was not sent anywhere.',
  },
  {
    opening: 'Abriendo Quenby',
    failedTitle: 'Quenby no pudo terminar de abrirse.',
    failedAdvice:
      'Reinicia Quenby y vuelve a intentarlo. Los datos de tu diario no se enviaron a ningún sitio.',
  },
);
