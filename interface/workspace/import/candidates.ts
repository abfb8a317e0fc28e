// What the readers make of the chosen files: entries to be, pictures they link, and what was
// left out and why. Nothing here is written anywhere.

import type { SourceFile } from './sources';

export interface PictureRef {
  /** The number in the body's placeholder. */
  index: number;
  file: SourceFile;
  /** `image/jpeg` for example. */
  type: string;
}

export interface Candidate {
  /** Says where the entry came from, the same on every import of the same writing. */
  sourceKey: string;
  title: string;
  /** Clean body HTML; pictures stand in as placeholders until they are taken in. */
  body: string;
  date: string;
  createdAt: string;
  updatedAt: string;
  /** The journal named by the other app; null files the entry by Quenby's own rules. */
  journalName: string | null;
  /** Tags as written in the other app. */
  tags: string[];
  pictures: PictureRef[];
}

export type SkipReason =
  | 'unreadableFile'
  | 'emptyEntry'
  | 'noDate'
  | 'unsupportedAttachment'
  | 'unsupportedFile'
  | 'unsafeName'
  | 'missingPicture'
  | 'undecodablePicture';

export type SkipCounts = Partial<Record<SkipReason, number>>;

export function countSkip(skips: SkipCounts, reason: SkipReason, count = 1): void {
  if (count > 0) skips[reason] = (skips[reason] ?? 0) + count;
}

/** What one reader found. */
export interface ReadResult {
  candidates: Candidate[];
  skips: SkipCounts;
}

/** ISO text with milliseconds for a parsed time, or null when it is no time. */
export function isoOf(date: Date): string | null {
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

/** Hands out placeholder numbers for pictures, one per picture file across the whole import. */
export class PictureBook {
  private readonly byFile = new Map<SourceFile, PictureRef>();

  ref(file: SourceFile, type: string): PictureRef {
    let ref = this.byFile.get(file);
    if (!ref) {
      ref = { index: this.byFile.size, file, type };
      this.byFile.set(file, ref);
    }
    return ref;
  }
}

/** Finds a picture file by its path within the same zip or folder. */
export class FileIndex {
  private readonly byPath = new Map<string, SourceFile>();

  constructor(files: readonly SourceFile[]) {
    for (const file of files) this.byPath.set(`${file.origin}\u0000${file.path}`, file);
  }

  find(origin: string, path: string): SourceFile | undefined {
    return this.byPath.get(`${origin}\u0000${path}`);
  }

  /** Every file whose path starts with `prefix`, in the same zip or folder. */
  *under(origin: string, prefix: string): Generator<SourceFile> {
    const key = `${origin}\u0000${prefix}`;
    for (const [path, file] of this.byPath) if (path.startsWith(key)) yield file;
  }
}

export function directoryOf(path: string): string {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? '' : path.slice(0, slash + 1);
}

/**
 * A relative link resolved against a folder, or null when it leaves the zip or folder, or is
 * not relative at all (an address, an absolute path).
 */
export function resolveRelative(directory: string, link: string): string | null {
  let target = link.trim();
  if (
    target === '' ||
    /^[a-z][a-z0-9+.-]*:/i.test(target) ||
    target.startsWith('/') ||
    target.startsWith('#')
  ) {
    return null;
  }
  target = target.replace(/[?#].*$/, '');
  try {
    target = decodeURIComponent(target);
  } catch {
    // Left as written.
  }
  const steps: string[] = [];
  for (const step of `${directory}${target}`.replace(/\\/g, '/').split('/')) {
    if (step === '' || step === '.') continue;
    if (step === '..') {
      if (steps.length === 0) return null;
      steps.pop();
    } else {
      steps.push(step);
    }
  }
  return steps.join('/');
}
