// The photo journal of the start-up and window benchmarks: 300 entries, one 1600 by 1200 JPEG
// each (about 250 KB, as the editor's intake leaves a photo), stored inline the way bodies held
// pictures before they were stored apart, so the first start moves them out as an upgrade does.
// Its text-only twin is the same entries without the pictures.
import { execFileSync } from 'node:child_process';
import { generateJournal } from '../../interface/journal/bench/generate-journal';
import type { Entry } from '../../interface/journal/records';

export const photoEntryCount = 300;

/** One photo-like JPEG (a plasma fractal), drawn once by ImageMagick. */
function basePhoto(): Buffer {
  return execFileSync('convert', [
    '-seed',
    '11',
    '-size',
    '1600x1200',
    'plasma:fractal',
    '-blur',
    '0x1',
    '-quality',
    '82',
    'jpeg:-',
  ]);
}

/** The base photo with a comment segment naming `n`: a distinct file, the same picture. */
function numberedPhoto(base: Buffer, n: number): string {
  const note = Buffer.from(`photo ${n}`);
  const segment = Buffer.alloc(4 + note.length);
  segment.writeUInt16BE(0xfffe, 0);
  segment.writeUInt16BE(2 + note.length, 2);
  note.copy(segment, 4);
  const bytes = Buffer.concat([base.subarray(0, 2), segment, base.subarray(2)]);
  return `data:image/jpeg;base64,${bytes.toString('base64')}`;
}

/** The 300 newest days of the generated journal, each with its photo when `photos` is set. */
export function photoJournal(photos: boolean): Entry[] {
  const { entries } = generateJournal(photoEntryCount);
  if (!photos) return entries;
  const base = basePhoto();
  return entries.map((entry, n) => ({
    ...entry,
    body: `${entry.body}<img class="quenby-editor-image" src="${numberedPhoto(base, n)}" alt="Day ${n + 1}">`,
  }));
}
