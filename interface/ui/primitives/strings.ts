import { defineStrings } from '../language/area-strings';

// The texts the shared controls carry themselves, for screens that do not name their own.
export const primitiveStrings = defineStrings(
  'primitives',
  {
    close: 'Close',
    date: {
      any: 'Any day',
      clear: 'Clear {label}',
    },
  },
  {
    close: 'Cerrar',
    date: {
      any: 'Cualquier día',
      clear: 'Borrar {label}',
    },
  },
);
