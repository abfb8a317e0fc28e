// Reading zip files. The central directory is listed first, without unpacking anything, so a zip
// too large or too crowded is refused before a byte of it is inflated; files are then unpacked
// by name, a few at a time, so a long import never holds the window for long.

import { unzipSync } from 'fflate';
import { importMessages, refuse } from './messages';

export const zipLimits = {
  /** The most a zip may unpack to, all files together. */
  maxUnpackedBytes: 2 * 1024 * 1024 * 1024,
  maxFiles: 100_000,
} as const;

export interface ZipListing {
  /** The name as stored in the zip, used to unpack it. */
  name: string;
  /** The name as a relative path with forward slashes. */
  path: string;
  size: number;
  modified: Date;
}

/**
 * Whether a stored name would point outside the folder it is unpacked into: an absolute path,
 * a drive letter, or a `..` step anywhere. Such names are never followed.
 */
export function isUnsafeZipName(name: string): boolean {
  const path = name.replace(/\\/g, '/');
  if (path.startsWith('/') || /^[a-z]:/i.test(path)) return true;
  return path.split('/').some((step) => step === '..');
}

/** Files that archivers add beside the real content; never the user's writing. */
function isArchiverNoise(path: string): boolean {
  return path.startsWith('__MACOSX/') || /(^|\/)\.DS_Store$/.test(path);
}

export class ZipArchive {
  readonly files: ZipListing[];
  /** Names that were ignored because they would leave the zip's own folder. */
  readonly unsafeNames: string[];

  private constructor(
    readonly zipName: string,
    private readonly bytes: Uint8Array,
    files: ZipListing[],
    unsafeNames: string[],
  ) {
    this.files = files;
    this.unsafeNames = unsafeNames;
  }

  /** Lists the zip; refuses one over the limits before anything is unpacked. */
  static open(zipName: string, bytes: Uint8Array): ZipArchive {
    const files: ZipListing[] = [];
    const unsafeNames: string[] = [];
    let count = 0;
    let unpacked = 0;
    const overLimit = new Error('over the limit');
    try {
      unzipSync(bytes, {
        filter(file) {
          count += 1;
          unpacked += file.originalSize;
          // No need to walk the rest of a directory that is already too large.
          if (count > zipLimits.maxFiles || unpacked > zipLimits.maxUnpackedBytes) throw overLimit;
          if (file.name.endsWith('/')) return false;
          if (isUnsafeZipName(file.name)) {
            unsafeNames.push(file.name);
            return false;
          }
          const path = file.name.replace(/\\/g, '/').replace(/^(\.\/)+/, '');
          if (!isArchiverNoise(path)) {
            files.push({ name: file.name, path, size: file.originalSize, modified: file.mtime });
          }
          return false;
        },
      });
    } catch (error) {
      if (error !== overLimit) refuse(importMessages.unreadableZip(zipName));
    }
    if (count > zipLimits.maxFiles) refuse(importMessages.zipTooManyFiles(zipName));
    if (unpacked > zipLimits.maxUnpackedBytes) refuse(importMessages.zipTooLarge(zipName));
    return new ZipArchive(zipName, bytes, files, unsafeNames);
  }

  /** Unpacks the named files (names as stored); a file that cannot be unpacked is left out. */
  read(names: readonly string[]): Map<string, Uint8Array> {
    const wanted = new Set(names);
    const out = new Map<string, Uint8Array>();
    if (wanted.size === 0) return out;
    try {
      const files = unzipSync(this.bytes, { filter: (file) => wanted.has(file.name) });
      for (const [name, data] of Object.entries(files)) out.set(name, data);
    } catch {
      // One damaged file fails the whole call; take them one by one to keep the rest.
      if (wanted.size > 1)
        for (const name of wanted) this.read([name]).forEach((v, k) => out.set(k, v));
    }
    return out;
  }
}
