// Files let go over the import sheet: loose files as they are, folders walked with the paths of
// their files, so a dropped Markdown folder finds its pictures.

import type { PickedFile } from './sources';

interface EntryLike {
  isFile: boolean;
  isDirectory: boolean;
  name: string;
  fullPath: string;
}
interface FileEntryLike extends EntryLike {
  file(success: (file: File) => void, failure: (error: unknown) => void): void;
}
interface DirectoryEntryLike extends EntryLike {
  createReader(): {
    readEntries(success: (entries: EntryLike[]) => void, failure: (error: unknown) => void): void;
  };
}

function fileOf(entry: FileEntryLike): Promise<File> {
  return new Promise((resolve, reject) => entry.file(resolve, reject));
}

async function childrenOf(entry: DirectoryEntryLike): Promise<EntryLike[]> {
  const reader = entry.createReader();
  const all: EntryLike[] = [];
  // Each call hands out the next batch, and an empty one at the end.
  for (;;) {
    const batch = await new Promise<EntryLike[]>((resolve, reject) =>
      reader.readEntries(resolve, reject),
    );
    if (batch.length === 0) return all;
    all.push(...batch);
  }
}

async function walk(entry: EntryLike, out: PickedFile[]): Promise<void> {
  if (entry.isFile) {
    out.push({
      file: await fileOf(entry as FileEntryLike),
      path: entry.fullPath.replace(/^\/+/, ''),
    });
  } else if (entry.isDirectory) {
    for (const child of await childrenOf(entry as DirectoryEntryLike)) await walk(child, out);
  }
}

/** Everything dropped, folders opened; a drop without entry support gives its plain files. */
export async function filesFromDrop(transfer: DataTransfer): Promise<PickedFile[]> {
  const entries = Array.from(transfer.items ?? [])
    .filter((item) => item.kind === 'file')
    .map((item) => (item.webkitGetAsEntry?.() as EntryLike | null | undefined) ?? null);
  if (entries.length === 0 || entries.some((entry) => entry === null)) {
    return Array.from(transfer.files ?? []).map((file) => ({ file }));
  }
  const out: PickedFile[] = [];
  for (const entry of entries) await walk(entry!, out);
  return out;
}
