import { describe, expect, it } from 'vitest';
import { importMessages } from './messages';
import { importedText, outcomeItems, previewDate, skipLines } from './preview-texts';
import { sentenceIn } from '../../ui/language/sentences';

describe("the import's counted sentences", () => {
  it.each([
    [
      'en',
      { emptyEntry: 1, undecodablePicture: 2 },
      [
        '1 empty entry: nothing was written in them.',
        '2 HEIC photos this window cannot show. Save them as JPEG and import again to bring them in.',
      ],
    ],
    [
      'es',
      { emptyEntry: 1, undecodablePicture: 2 },
      [
        '1 entrada vacía: no tiene nada escrito.',
        '2 fotos HEIC que esta ventana no puede mostrar. Guárdalas como JPEG e impórtalas de nuevo para traerlas.',
      ],
    ],
    ['en', { unreadableFile: 12345 }, ['12,345 files could not be read.']],
    ['es', { unreadableFile: 12345 }, ['No se pudieron leer 12.345 archivos.']],
  ] as const)('in %s, for %o', (language, skips, lines) => {
    expect(skipLines(skips, language)).toEqual(lines);
  });

  it('words the outcome by its counts in either language', () => {
    const outcome = { journalsCreated: 1, pictures: 0, picturesLeftOut: 3, alreadyHere: 1 };
    expect(importedText(1, 'en')).toBe('Imported 1 entry.');
    expect(outcomeItems(outcome, 'en')).toEqual([
      '1 journal was created.',
      '3 pictures could not be taken in (too large or unreadable).',
      '1 entry was already here and left as it was.',
      'Entries already in this workspace were left alone.',
    ]);
    expect(importedText(1000, 'es')).toBe('Se importaron 1000 entradas.');
    expect(outcomeItems(outcome, 'es')).toEqual([
      'Se creó 1 diario.',
      'No se pudieron incorporar 3 imágenes (demasiado grandes o ilegibles).',
      '1 entrada ya estaba aquí y se dejó como estaba.',
      'Las entradas que ya había en este espacio no se tocaron.',
    ]);
    expect(previewDate('2024-03-05T12:00:00.000Z', 'es')).toBe('5 de marzo de 2024');
  });

  it('stops with English sentences that the screens show in Spanish, file names kept', () => {
    const said = importMessages.malformedJson('Viaje.json', 'Unexpected token');
    expect(said).toBe('Viaje.json is not valid JSON: Unexpected token');
    expect(sentenceIn('es', said)).toEqual({
      text: 'Viaje.json no es un JSON válido: Unexpected token',
      lang: 'es',
    });
    expect(sentenceIn('es', importMessages.zipTooManyFiles('Notas.zip')).text).toBe(
      'Notas.zip contiene más de 100.000 archivos. Quenby importa archivos zip de hasta 100.000 archivos.',
    );
  });
});
