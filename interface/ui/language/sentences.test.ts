import { describe, expect, it } from 'vitest';
import { sentenceIn } from './sentences';

describe('sentences from outside the screens', () => {
  it.each([
    [
      'a host sentence',
      'Quenby could not save that local vault value.',
      'Quenby no pudo guardar ese valor en la bóveda local.',
    ],
    [
      'a sentence with a name in it',
      'Groq is having trouble right now. You can try again later.',
      'Groq tiene problemas ahora mismo. Puedes volver a intentarlo más tarde.',
    ],
    [
      "the host's reason, then what it meant",
      'Quenby could not remove that local vault value. Nothing was changed.',
      'Quenby no pudo quitar ese valor de la bóveda local. No se cambió nada.',
    ],
    [
      "a provider's words after the sentence, kept as they are",
      'The provider rejected this key. Update the saved key in Settings and try again. Provider said: Invalid key. Check it.',
      'El proveedor rechazó esta clave. Actualiza la clave guardada en Ajustes y vuelve a intentarlo. El proveedor dijo: Invalid key. Check it.',
    ],
    [
      'the exact wording before the general one',
      'Ollama could not download that model. Check the model name and try again.',
      'Ollama no pudo descargar ese modelo. Revisa el nombre del modelo y vuelve a intentarlo.',
    ],
  ])('shows %s in Spanish', (_, english, spanish) => {
    expect(sentenceIn('es', english)).toEqual({ text: spanish, lang: 'es' });
  });

  it('keeps the whole text English when one of its sentences is unknown', () => {
    for (const english of [
      'Quenby could not save that local vault value. The disk sang.',
      'The disk sang. Nothing was changed.',
      'Quenby could not save that local vault value.Nothing was changed.',
    ]) {
      expect(sentenceIn('es', english)).toEqual({ text: english, lang: 'en' });
    }
  });
});
