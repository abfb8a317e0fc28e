// Markdown and plain-text files, one entry each. YAML front matter (title, date, tags) is used
// when present; otherwise the date is a YYYY-MM-DD in the file name, or else the file's
// modification time, and the title is the first level-1 heading, or else the file name.

import { CORE_SCHEMA, load } from 'js-yaml';
import {
  countSkip,
  directoryOf,
  isoOf,
  resolveRelative,
  type Candidate,
  type FileIndex,
  type PictureBook,
  type PictureRef,
  type SkipCounts,
} from './candidates';
import { picturePlaceholder, plainTextHtml, renderMarkdown } from './markdown';
import { baseName, kindOf, pictureType, type SourceFile } from './sources';

export interface FrontMatter {
  title?: string;
  date?: Date;
  tags: string[];
}

const frontMatterBlock = /^\uFEFF?---[ \t]*\r?\n([\s\S]*?)\r?\n(?:---|\.\.\.)[ \t]*(?:\r?\n|$)/;

/** A calendar day at 00:00 local time, or null when the numbers make no such day. */
function localDay(year: number, month: number, day: number): Date | null {
  const date = new Date(year, month - 1, day);
  return date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day
    ? date
    : null;
}

/**
 * A front-matter date: a calendar day (local midnight), a day and a time without a zone (local),
 * or a full ISO time. Null for anything else.
 */
export function parseFrontMatterDate(value: unknown): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value !== 'string') return null;
  const text = value.trim();
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (day) return localDay(Number(day[1]), Number(day[2]), Number(day[3]));
  const local = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{1,2}):(\d{2})(?::(\d{2}))?$/.exec(text);
  if (local) {
    const base = localDay(Number(local[1]), Number(local[2]), Number(local[3]));
    const [hours, minutes, seconds] = [Number(local[4]), Number(local[5]), Number(local[6] ?? 0)];
    if (!base || hours > 23 || minutes > 59 || seconds > 59) return null;
    base.setHours(hours, minutes, seconds);
    return base;
  }
  if (!/^\d{4}-\d{2}-\d{2}T/.test(text)) return null;
  const parsed = new Date(text);
  return Number.isNaN(parsed.getTime()) ? null : parsed;
}

/** The first YYYY-MM-DD in a file name that is a real day, at 00:00 local time. */
export function dateFromFileName(name: string): Date | null {
  for (const match of name.matchAll(/(?<!\d)(\d{4})-(\d{2})-(\d{2})(?!\d)/g)) {
    const day = localDay(Number(match[1]), Number(match[2]), Number(match[3]));
    if (day) return day;
  }
  return null;
}

/** Tags as a list, a comma-separated text or words with a leading #. */
export function frontMatterTags(value: unknown): string[] {
  const items = Array.isArray(value)
    ? value.filter((item) => typeof item === 'string' || typeof item === 'number').map(String)
    : typeof value === 'string'
      ? value.split(value.includes(',') ? ',' : /\s+/)
      : [];
  return items.map((item) => item.trim().replace(/^#/, '').trim()).filter((item) => item !== '');
}

/**
 * The front matter and the text after it. Front matter that is not readable YAML is left in the
 * text, so nothing the user wrote is lost.
 */
export function splitFrontMatter(text: string): { matter: FrontMatter | null; rest: string } {
  const match = frontMatterBlock.exec(text);
  if (!match) return { matter: null, rest: text.replace(/^\uFEFF/, '') };
  let data: unknown;
  try {
    data = load(match[1]!, { schema: CORE_SCHEMA });
  } catch {
    return { matter: null, rest: text.replace(/^\uFEFF/, '') };
  }
  const fields =
    typeof data === 'object' && data !== null && !Array.isArray(data)
      ? (data as Record<string, unknown>)
      : {};
  const title =
    typeof fields.title === 'string' || typeof fields.title === 'number'
      ? String(fields.title).trim()
      : '';
  const date = parseFrontMatterDate(fields.date);
  return {
    matter: {
      title: title || undefined,
      date: date ?? undefined,
      tags: frontMatterTags(fields.tags),
    },
    rest: text.slice(match[0].length),
  };
}

function titleFromFileName(path: string): string {
  return baseName(path)
    .replace(/\.(md|markdown|txt)$/i, '')
    .trim();
}

/** The hexadecimal SHA-256 of some bytes. */
export async function sha256Hex(bytes: Uint8Array): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', bytes as Uint8Array<ArrayBuffer>);
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/** One file's entry, or null (and a count of why) when it holds nothing to import. */
export async function readTextFile(
  file: SourceFile,
  files: FileIndex,
  book: PictureBook,
  skips: SkipCounts,
  canDecode: (type: string) => boolean,
): Promise<Candidate | null> {
  let bytes: Uint8Array;
  try {
    bytes = await file.read();
  } catch {
    countSkip(skips, 'unreadableFile');
    return null;
  }
  let text: string;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    countSkip(skips, 'unreadableFile');
    return null;
  }
  const { matter, rest } = splitFrontMatter(text);
  const pictures: PictureRef[] = [];
  const folder = directoryOf(file.path);
  let title: string | null;
  let body: string;
  if (file.path.toLowerCase().endsWith('.txt')) {
    const heading = /^\s*# (.*)(?:\r?\n|$)/.exec(rest);
    title = heading ? heading[1]!.trim() : null;
    body = plainTextHtml(heading ? rest.slice(heading[0].length) : rest);
  } else {
    const rendered = renderMarkdown(rest, {
      keepLineBreaks: false,
      takeTitle: matter?.title ? 'none' : 'firstHeading',
      resolve(src) {
        const path = resolveRelative(folder, src);
        const target = path === null ? undefined : files.find(file.origin, path);
        if (!target || kindOf(target.path) !== 'picture') {
          // A picture somewhere else (an address, a file not chosen) is not fetched.
          if (path !== null) countSkip(skips, 'missingPicture');
          return null;
        }
        const type = pictureType(target.path);
        if (!canDecode(type)) {
          countSkip(skips, 'undecodablePicture');
          return null;
        }
        const ref = book.ref(target, type);
        if (!pictures.includes(ref)) pictures.push(ref);
        return `${picturePlaceholder}${ref.index}`;
      },
    });
    title = rendered.title;
    body = rendered.html;
  }
  if (body === '' && !(matter?.title || title)) {
    countSkip(skips, 'emptyEntry');
    return null;
  }
  const when = matter?.date ?? dateFromFileName(baseName(file.path)) ?? file.modified;
  const date = isoOf(when) ?? new Date().toISOString();
  return {
    sourceKey: `file:${file.path}:${await sha256Hex(bytes)}`,
    title: (matter?.title ?? title ?? titleFromFileName(file.path)).slice(0, 90),
    body,
    date,
    createdAt: date,
    updatedAt: date,
    journalName: null,
    tags: matter?.tags ?? [],
    pictures,
  };
}
