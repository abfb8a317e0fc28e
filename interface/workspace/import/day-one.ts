// Day One's JSON export: one `<Journal name>.json` per journal, pictures in `photos/` beside it
// as `<md5>.<type>`, linked from the text as `dayone-moment://<identifier>`.

import { parseJsonInSlices } from '../../ai/data-tools/sliced-json';
import type { sliceClock } from '../../ai/data-tools/yield';
import {
  countSkip,
  directoryOf,
  isoOf,
  type Candidate,
  type FileIndex,
  type PictureBook,
  type PictureRef,
  type ReadResult,
  type SkipCounts,
} from './candidates';
import { picturePlaceholder, renderMarkdown } from './markdown';
import { importMessages, refuse } from './messages';
import { baseName, pictureType, type SourceFile } from './sources';

type Clock = ReturnType<typeof sliceClock>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const momentLink = 'dayone-moment://';
// Videos, audio and PDFs are linked as dayone-moment:/video/<id> and the like.
const otherMomentLink = /^dayone-moment:\/(video|audio|pdfAttachment)\//i;
const attachmentLists = ['videos', 'audios', 'pdfAttachments'] as const;

/** Day One's star becomes this topic: an entry has no favourite flag of its own. */
export const starredTag = 'Starred';

/** The journal a Day One file holds: its name without `.json`. */
export function journalNameOf(path: string): string {
  return (
    baseName(path)
      .replace(/\.json$/i, '')
      .trim() || 'Day One'
  );
}

function texts(value: unknown): string[] {
  return Array.isArray(value)
    ? value.filter((item): item is string => typeof item === 'string')
    : [];
}

/** The file of a Day One photo record, looked up beside the journal file. */
function photoFile(
  photo: Record<string, unknown>,
  json: SourceFile,
  files: FileIndex,
): SourceFile | undefined {
  const md5 = typeof photo.md5 === 'string' ? photo.md5 : '';
  if (!/^[0-9a-z]+$/i.test(md5)) return undefined;
  const folder = `${directoryOf(json.path)}photos/`;
  const type = typeof photo.type === 'string' ? photo.type.toLowerCase() : '';
  const exact = type && files.find(json.origin, `${folder}${md5}.${type}`);
  if (exact) return exact;
  // Older exports name the file by another spelling of its type (jpg for jpeg).
  for (const file of files.under(json.origin, `${folder}${md5}.`)) return file;
  return undefined;
}

/** One Day One entry, or the reason it is left out. */
function readEntry(
  entry: Record<string, unknown>,
  journalName: string,
  json: SourceFile,
  files: FileIndex,
  book: PictureBook,
  skips: SkipCounts,
  canDecode: (type: string) => boolean,
): Candidate | null {
  const text = typeof entry.text === 'string' ? entry.text : '';
  const photos = Array.isArray(entry.photos) ? entry.photos.filter(isRecord) : [];
  const byIdentifier = new Map<string, PictureRef | null>();
  for (const photo of photos) {
    if (typeof photo.identifier !== 'string') continue;
    const file = photoFile(photo, json, files);
    if (!file) {
      countSkip(skips, 'missingPicture');
      byIdentifier.set(photo.identifier, null);
      continue;
    }
    const type = pictureType(file.path);
    if (!canDecode(type)) {
      countSkip(skips, 'undecodablePicture');
      byIdentifier.set(photo.identifier, null);
      continue;
    }
    byIdentifier.set(photo.identifier, book.ref(file, type));
  }

  let otherLinks = 0;
  const linked = new Set<string>();
  const rendered = renderMarkdown(text, {
    keepLineBreaks: true,
    takeTitle: 'firstLine',
    resolve(src) {
      if (src.startsWith(momentLink)) {
        const identifier = src.slice(momentLink.length);
        const ref = byIdentifier.get(identifier);
        if (ref === undefined) countSkip(skips, 'missingPicture');
        if (!ref) return null;
        linked.add(identifier);
        return `${picturePlaceholder}${ref.index}`;
      }
      if (otherMomentLink.test(src)) otherLinks += 1;
      return null;
    },
  });
  const attachments = attachmentLists.reduce(
    (total, list) => total + (Array.isArray(entry[list]) ? (entry[list] as unknown[]).length : 0),
    0,
  );
  countSkip(skips, 'unsupportedAttachment', Math.max(attachments, otherLinks));

  // Photos the text does not link (older exports) follow the text.
  const pictures: PictureRef[] = [];
  let body = rendered.html;
  for (const [identifier, ref] of byIdentifier) {
    if (!ref) continue;
    if (!pictures.includes(ref)) pictures.push(ref);
    if (!linked.has(identifier)) {
      body += `<img class="quenby-editor-image" src="${picturePlaceholder}${ref.index}">`;
    }
  }

  const title = (rendered.title ?? '').slice(0, 90);
  if (title === '' && body === '') {
    countSkip(skips, 'emptyEntry');
    return null;
  }
  const created = isoOf(new Date(String(entry.creationDate ?? '')));
  const modified = isoOf(new Date(String(entry.modifiedDate ?? '')));
  const date = created ?? modified;
  if (!date) {
    countSkip(skips, 'noDate');
    return null;
  }
  const tags = texts(entry.tags);
  if (entry.starred === true) tags.push(starredTag);
  const uuid = typeof entry.uuid === 'string' && entry.uuid !== '' ? entry.uuid : null;
  return {
    sourceKey: uuid ? `dayone:${uuid}` : `dayone:${json.path}:${date}:${text}`,
    title,
    body,
    date,
    createdAt: date,
    updatedAt: modified && modified >= date ? modified : date,
    journalName,
    tags,
    pictures,
  };
}

/** Reads one Day One journal file. Text that is not JSON stops the import with the reader's sentence. */
export async function readDayOneFile(
  json: SourceFile,
  files: FileIndex,
  book: PictureBook,
  clock: Clock,
  canDecode: (type: string) => boolean,
): Promise<ReadResult> {
  const name = baseName(json.path);
  const text = new TextDecoder().decode(await json.read());
  let parsed: unknown;
  try {
    parsed = await parseJsonInSlices(text, clock, 2);
  } catch (error) {
    refuse(
      importMessages.malformedJson(name, error instanceof Error ? error.message : String(error)),
    );
  }
  if (!isRecord(parsed) || !Array.isArray(parsed.entries)) refuse(importMessages.notDayOne(name));
  const journalName = journalNameOf(json.path);
  const skips: SkipCounts = {};
  const candidates: Candidate[] = [];
  for (const entry of parsed.entries) {
    if (!isRecord(entry)) {
      countSkip(skips, 'emptyEntry');
    } else {
      const candidate = readEntry(entry, journalName, json, files, book, skips, canDecode);
      if (candidate) candidates.push(candidate);
    }
    if (clock.due()) await clock.pause();
  }
  return { candidates, skips };
}
