import { defineStrings } from '../../ui';
import { pipelineTexts } from './errors';
import { localModelTexts } from './local-models';

// The request pipeline's sentences for the user. They are made in English, stored that way (a
// chat keeps its failure notes) and shown in the interface language by the screens.
export const pipelineStrings = defineStrings(
  'ai.pipeline',
  {
    run: pipelineTexts,
    localModels: localModelTexts,
    connected: 'Connected in {time}. No journal text was sent.',
    overComfort:
      'This chat would pass your monthly comfort limit. Nothing was sent. You have about {remaining} tokens left this month, and this request is estimated at {estimate}. You can raise the limit in Settings.',
  },
  {
    run: {
      notReady: 'Esta solicitud aún no estaba lista para enviarse.',
      restartDesktop:
        'Hay que reiniciar la aplicación de escritorio antes de enviar esta solicitud de IA.',
      desktopOnly:
        'Las solicitudes de IA solo pueden enviarse desde la aplicación de escritorio de Quenby.',
      bridgeUnreachable: 'La aplicación de escritorio aún no ha podido llegar a ese proveedor.',
      noReadableReply: 'El proveedor respondió, pero Quenby no encontró una respuesta legible.',
      tookTooLong:
        'Ese proveedor tardó demasiado en responder. Puedes volver a intentarlo en un momento.',
      didNotAnswer:
        'Ese proveedor aún no ha respondido. Revisa la clave guardada, el modelo y la aplicación del proveedor, y vuelve a intentarlo.',
      missingCloudKey:
        'A este perfil en la nube le falta su clave de API guardada. Actualízala antes en Ajustes.',
      chooseProvider: 'Elige antes un perfil de proveedor. No se envió nada.',
    },
    localModels: {
      desktopOnly: 'Solo se puede llegar a Ollama desde la aplicación de escritorio de Quenby.',
      chooseModel: 'Elige un modelo antes de descargar.',
    },
    connected: 'Conectado en {time}. No se envió texto del diario.',
    overComfort:
      'Este chat superaría tu límite mensual de comodidad. No se envió nada. Te quedan unos {remaining} tokens este mes, y esta solicitud se estima en {estimate}. Puedes subir el límite en Ajustes.',
  },
);
