// What the user chose, as one list of files with paths: loose files, the files of dropped
// folders and the contents of zips side by side. Reading a file's bytes is left until they are
// needed, so a preview reads the text files and leaves the pictures where they are.

import { importMessages, refuse } from './messages';
import { ZipArchive, zipLimits } from './zip-archive';

/** A file chosen or dropped, with its path inside a dropped folder when it came in one. */
export interface PickedFile {
  file: File;
  /** For example `Notes/2024-03-05.md`; the file's own name when it was chosen alone. */
  path?: string;
}

export type FileKind = 'dayOne' | 'text' | 'picture' | 'zip' | 'other';

export interface SourceFile {
  /** Where the file sits, with forward slashes; inside a zip, relative to the zip. */
  path: string;
  /** The zip or folder it came from, or the file itself: what the user chose. */
  origin: string;
  kind: FileKind;
  size: number;
  modified: Date;
  read(): Promise<Uint8Array>;
}

export interface Sources {
  files: SourceFile[];
  /** Names inside zips that pointed outside the zip and were ignored. */
  unsafeNames: string[];
}

const pictureTypes: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  gif: 'image/gif',
  webp: 'image/webp',
  heic: 'image/heic',
  heif: 'image/heif',
};

function extension(path: string): string {
  const name = path.slice(path.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : '';
}

export function kindOf(path: string): FileKind {
  const ext = extension(path);
  if (ext === 'json') return 'dayOne';
  if (ext === 'md' || ext === 'markdown' || ext === 'txt') return 'text';
  if (ext === 'zip') return 'zip';
  if (ext in pictureTypes) return 'picture';
  return 'other';
}

/** The picture type a file name stands for, `image/jpeg` for example; empty when none. */
export function pictureType(path: string): string {
  return pictureTypes[extension(path)] ?? '';
}

export function baseName(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1);
}

// Unpacking the whole of a large zip at once would hold the window; files are unpacked in
// batches of about this many bytes, a batch per read.
const batchBytes = 8 * 1024 * 1024;

/** Reads a zip's files in batches: asking for one file unpacks it with its next neighbours. */
function zipReader(archive: ZipArchive, wanted: readonly string[]) {
  const sizes = new Map(archive.files.map((file) => [file.name, file.size]));
  const order = new Map(wanted.map((name, at) => [name, at]));
  const ready = new Map<string, Uint8Array>();
  return async (name: string): Promise<Uint8Array> => {
    let bytes = ready.get(name);
    if (!bytes) {
      const start = order.get(name) ?? 0;
      const batch = [name];
      let total = sizes.get(name) ?? 0;
      for (let at = start + 1; at < wanted.length && total < batchBytes; at += 1) {
        const next = wanted[at]!;
        if (ready.has(next)) continue;
        batch.push(next);
        total += sizes.get(next) ?? 0;
      }
      for (const [read, data] of archive.read(batch)) ready.set(read, data);
      bytes = ready.get(name);
      if (!bytes) refuse(importMessages.unreadableFile(`${archive.zipName}/${name}`));
    }
    // Each file is read once: letting go of it keeps the memory of a long import flat.
    ready.delete(name);
    return bytes;
  };
}

async function openZip(picked: File): Promise<Sources> {
  // A zip larger than the limit cannot unpack to less; it is refused before it is even read.
  if (picked.size > zipLimits.maxUnpackedBytes) refuse(importMessages.zipTooLarge(picked.name));
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await picked.arrayBuffer());
  } catch {
    refuse(importMessages.unreadableFile(picked.name));
  }
  const archive = ZipArchive.open(picked.name, bytes);
  const listed = archive.files.filter((file) => kindOf(file.path) !== 'zip');
  const read = zipReader(
    archive,
    listed.map((file) => file.name),
  );
  return {
    files: listed.map((file) => ({
      path: file.path,
      origin: picked.name,
      kind: kindOf(file.path),
      size: file.size,
      modified: file.modified,
      read: () => read(file.name),
    })),
    unsafeNames: archive.unsafeNames,
  };
}

function looseFile(picked: PickedFile): SourceFile {
  const path = (picked.path ?? picked.file.name).replace(/\\/g, '/').replace(/^\/+/, '');
  const slash = path.indexOf('/');
  return {
    path,
    origin: slash > 0 ? path.slice(0, slash) : picked.file.name,
    kind: kindOf(path),
    size: picked.file.size,
    modified: new Date(picked.file.lastModified),
    read: async () => {
      try {
        return new Uint8Array(await picked.file.arrayBuffer());
      } catch {
        refuse(importMessages.unreadableFile(path));
      }
    },
  };
}

/**
 * Everything chosen, as one list. A file chosen on its own must be of a kind Quenby imports;
 * inside a zip or a dropped folder, files of other kinds are passed on for the preview to count.
 */
export async function gatherSources(picked: readonly PickedFile[]): Promise<Sources> {
  if (picked.length === 0) refuse(importMessages.nothingChosen);
  const files: SourceFile[] = [];
  const unsafeNames: string[] = [];
  for (const item of picked) {
    const inFolder = (item.path ?? '').includes('/');
    const kind = kindOf(item.path ?? item.file.name);
    if (kind === 'zip') {
      const zip = await openZip(item.file);
      files.push(...zip.files);
      unsafeNames.push(...zip.unsafeNames);
    } else if (kind === 'dayOne' || kind === 'text' || kind === 'picture' || inFolder) {
      files.push(looseFile(item));
    } else {
      refuse(importMessages.unknownKind(item.file.name));
    }
  }
  return { files, unsafeNames };
}
