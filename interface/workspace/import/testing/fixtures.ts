// Small exports made on the spot: a Day One zip with photos and tags, and a folder of Markdown
// files with front matter and pictures, zipped.

import { strToU8, zipSync, type Zippable } from 'fflate';
import type { PickedFile } from '../sources';

/** A few bytes standing for a picture; the unit tests' picture intake never decodes them. */
export function pictureBytes(label: string): Uint8Array {
  return strToU8(`picture:${label}`);
}

/** A real 24 by 16 PNG, for tests where the window decodes what it takes in. */
export const smallPng = Uint8Array.from(
  atob(
    'iVBORw0KGgoAAAANSUhEUgAAABgAAAAQCAIAAACDRijCAAAClUlEQVR42hXSERuGMBiF4XEyicfJJB4nk3icTOKHk0k8TibxOJnE42TS7/j63h9wX+c65xVC0Al6gRIMglFgBJNgFjjBIlgFCDbBLoiCQ3AKsuAS3IIqeASvQAhJJ+klSjJIRomRTJJZ4iSLZJUg2SS7JEoOySnJkktyS6rkkbzygxSdolcoxaAYFUYxKWaFUyyKVYFiU+yKqDgUpyIrLsWtqIpH8aoP0nSaXqM0g2bUGM2kmTVOs2hWDZpNs2ui5tCcmqy5NLemah7Nqz/I0Bl6gzIMhtFgDJNhNjjDYlgNGDbDboiGw3AasuEy3IZqeAyv+SBLZ+ktyjJYRouxTJbZ4iyLZbVg2Sy7JVoOy2nJlstyW6rlsbz2gxydo3cox+AYHcYxOWaHcyyO1YFjc+yO6DgcpyM7LsftqI7H8boP8nSe3qM8g2f0GM/kmT3Os3hWD57Ns3ui5/Ccnuy5PLeneh7P6z8IOuj/yzDA+C+ECeZ/DhZY+d8GO0Q44IQMF9xQ4YH3ezUR6AJ9QAWGwBgwgSkwB1xgCawBAltgD8TAETgDOXAF7kANPIE3fFCki/QRFRkiY8REpsgccZElssZ/ki2yR2LkiJyRHLkid6RGnsgbPyjRJfqESgyJMWESU2JOuMSSWBMktsSeiIkjcSZy4krciZp4Em/6oEyX6TMqM2TGjMlMmTnjMktmzf9KtsyeiZkjc2Zy5srcmZp5Mm/+oEJX6AuqMBTGgilMhbngCkthLVDYCnshFo7CWciFq3AXauEpvOWDKl2lr6jKUBkrpjJV5oqrLJW1/rfZKnslVo7KWcmVq3JXauWpvPWDGl2jb6jG0BgbpjE15oZrLI21QWNr7I3YOBpnIzeuxt2ojafxNn6Q3Alfj1hY1gAAAABJRU5ErkJggg==',
  ),
  (char) => char.charCodeAt(0),
);

/** The bytes of each fixture picture: stand-ins by default, a real picture when told. */
export type PictureMaker = (label: string) => Uint8Array;

export function zipFile(name: string, files: Record<string, Uint8Array | string>): PickedFile {
  const bytes = zipBytes(files);
  return { file: new File([bytes as Uint8Array<ArrayBuffer>], name, { type: 'application/zip' }) };
}

export function textFile(
  name: string,
  text: string,
  modified = new Date(2023, 5, 7, 8, 0),
): PickedFile {
  return { file: new File([text], name, { lastModified: modified.getTime() }) };
}

export const dayOneEntries = [
  {
    uuid: 'A1B2C3D4E5F60718293A4B5C6D7E8F90',
    creationDate: '2024-03-05T08:30:00Z',
    modifiedDate: '2024-03-06T09:00:00Z',
    timeZone: 'Europe/London',
    text: '# Morning by the river\n\nThe light came through the trees.\n![](dayone-moment://PHOTO1)\nA heron stood still.',
    tags: ['Nature', 'Walks'],
    starred: true,
    isPinned: false,
    photos: [{ identifier: 'PHOTO1', md5: 'aa11', type: 'jpeg', width: 800, height: 600 }],
    location: { localityName: 'Bath' },
    weather: { conditionsDescription: 'Clear' },
  },
  {
    uuid: 'B2',
    creationDate: '2024-03-07T20:00:00Z',
    modifiedDate: '2024-03-07T20:00:00Z',
    text: 'No heading here, just a line.\nAnd a second one.',
    tags: ['Work'],
    starred: false,
    photos: [{ identifier: 'PHOTO2', md5: 'bb22', type: 'heic', width: 10, height: 10 }],
    videos: [{ identifier: 'V1', md5: 'cc33', type: 'mov' }],
  },
  {
    uuid: 'C3',
    creationDate: '2024-02-01T10:00:00Z',
    modifiedDate: '2024-02-01T10:00:00Z',
    text: '   ',
  },
];

export function dayOneFiles(
  entries: readonly object[] = dayOneEntries,
  journal = 'Travel',
  picture: PictureMaker = pictureBytes,
): Record<string, Uint8Array | string> {
  return {
    [`${journal}.json`]: JSON.stringify({ metadata: { version: '1.0' }, entries }),
    'photos/aa11.jpeg': picture('aa11'),
    'photos/bb22.heic': pictureBytes('bb22'),
    'videos/cc33.mov': pictureBytes('cc33'),
  };
}

export function dayOneZip(
  entries: readonly object[] = dayOneEntries,
  journal = 'Travel',
): PickedFile {
  return zipFile('Day One export.zip', dayOneFiles(entries, journal));
}

export function markdownFiles(
  picture: PictureMaker = pictureBytes,
): Record<string, Uint8Array | string> {
  return {
    'Notes/2023-11-02 walk.md':
      '---\ntitle: "A long walk"\ndate: 2023-11-04\ntags: [walks, Family]\n---\nWe went up the hill.\n\n![view](images/view.png)\n',
    'Notes/2023-12-24.md': '# Christmas Eve\n\nQuiet evening. ![missing](images/none.png)\n',
    'Notes/ideas.txt': 'Loose ideas\nwithout a date\n',
    'Notes/images/view.png': picture('view'),
    'Notes/empty.md': '\n\n',
    'Notes/drawing.psd': 'not a journal',
  };
}

export function markdownZip(): PickedFile {
  return zipFile('Notes.zip', markdownFiles());
}

/** The bytes of a zip of these files, each dated 2 January 2024 (local time). */
export function zipBytes(files: Record<string, Uint8Array | string>): Uint8Array {
  const zippable: Zippable = {};
  for (const [path, content] of Object.entries(files)) {
    zippable[path] = [
      typeof content === 'string' ? strToU8(content) : content,
      { mtime: new Date(2024, 0, 2) },
    ];
  }
  return zipSync(zippable);
}
