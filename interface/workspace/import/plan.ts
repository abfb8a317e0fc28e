// The preview: everything an import would add, worked out without writing anything.

import { sliceClock } from '../../ai/data-tools/yield';
import {
  bodyExcerpt,
  createJournal,
  findTopic,
  journalColors,
  resolveAuto,
  slugify,
  type Entry,
  type Journal,
} from '../../journal';
import {
  countSkip,
  FileIndex,
  PictureBook,
  type Candidate,
  type PictureRef,
  type SkipCounts,
} from './candidates';
import { readDayOneFile } from './day-one';
import { importedEntryId } from './entry-ids';
import { ImportCancelled } from './messages';
import { gatherSources, pictureType, type PickedFile, type SourceFile } from './sources';
import { readTextFile } from './text-files';

/** What the page can do with pictures: tell whether it can show a kind of picture. */
export interface PictureSupport {
  /** Whether the window can decode this picture (tried on one file of each doubtful kind). */
  canDecode(bytes: Uint8Array, type: string): Promise<boolean>;
}

/** Kinds every web view shows; only the others are tried. */
const everywhere = new Set(['image/jpeg', 'image/png', 'image/gif', 'image/webp']);

export interface PlannedEntry {
  entry: Entry;
  pictures: PictureRef[];
}

export interface PreviewJournal {
  name: string;
  color: string;
  isNew: boolean;
  entryCount: number;
}

export interface PreviewTopic {
  id: string;
  label: string;
  isNew: boolean;
}

export interface PreviewEntry {
  id: string;
  title: string;
  date: string;
  journal: string;
  color: string;
  topics: string[];
  excerpt: string;
  pictureCount: number;
}

export interface ImportPreview {
  entryCount: number;
  alreadyHere: number;
  /** The earliest and latest entry dates, ISO texts; null when nothing would be added. */
  dateRange: { from: string; to: string } | null;
  journals: PreviewJournal[];
  topics: PreviewTopic[];
  pictureCount: number;
  skips: SkipCounts;
  samples: PreviewEntry[];
}

export interface ImportPlan {
  preview: ImportPreview;
  entries: PlannedEntry[];
  /** Journals the import creates; the entries above are already filed in them. */
  newJournals: Journal[];
}

export interface PlanProgress {
  done: number;
  total: number;
}

export interface PlanOptions {
  /** The journals and entries the workspace holds now. */
  journals: readonly Journal[];
  entries: readonly Entry[];
  pictures: PictureSupport;
  onProgress?(progress: PlanProgress): void;
  /** Checked between steps; true stops the preview. */
  cancelled?(): boolean;
  now?: Date;
}

export const sampleCount = 5;

async function undecodableTypes(
  files: readonly SourceFile[],
  support: PictureSupport,
): Promise<Set<string>> {
  const tried = new Map<string, boolean>();
  for (const file of files) {
    if (file.kind !== 'picture') continue;
    const type = pictureType(file.path);
    if (everywhere.has(type) || tried.has(type)) continue;
    let ok = false;
    try {
      ok = await support.canDecode(await file.read(), type);
    } catch {
      ok = false;
    }
    tried.set(type, ok);
  }
  return new Set([...tried].filter(([, ok]) => !ok).map(([type]) => type));
}

function sameName(a: string, b: string): boolean {
  return a.trim().toLocaleLowerCase() === b.trim().toLocaleLowerCase();
}

/** Reads what was chosen and works out the import; writes nothing. */
export async function planImport(
  picked: readonly PickedFile[],
  options: PlanOptions,
): Promise<ImportPlan> {
  const clock = sliceClock();
  const now = options.now ?? new Date();
  const stop = async () => {
    if (options.cancelled?.()) throw new ImportCancelled();
    if (clock.due()) await clock.pause();
    if (options.cancelled?.()) throw new ImportCancelled();
  };
  const sources = await gatherSources(picked);
  const skips: SkipCounts = {};
  countSkip(skips, 'unsafeName', sources.unsafeNames.length);
  const index = new FileIndex(sources.files);
  const book = new PictureBook();
  const undecodable = await undecodableTypes(sources.files, options.pictures);
  const canDecode = (type: string) => !undecodable.has(type);

  const readable = sources.files.filter((file) => file.kind === 'dayOne' || file.kind === 'text');
  const candidates: Candidate[] = [];
  let done = 0;
  options.onProgress?.({ done, total: readable.length });
  // Day One keeps videos, audio and PDFs in folders of their own; its entries count those.
  const dayOneOrigins = new Set(
    readable.filter((file) => file.kind === 'dayOne').map((file) => file.origin),
  );
  const isDayOneAttachment = (file: SourceFile) =>
    dayOneOrigins.has(file.origin) && /(^|\/)(videos|audios|pdfs)\//.test(file.path);
  for (const file of sources.files) {
    if (file.kind === 'other' && !isDayOneAttachment(file)) countSkip(skips, 'unsupportedFile');
    if (file.kind === 'dayOne') {
      const read = await readDayOneFile(file, index, book, clock, canDecode);
      candidates.push(...read.candidates);
      for (const [reason, count] of Object.entries(read.skips)) {
        countSkip(skips, reason as keyof SkipCounts, count);
      }
    } else if (file.kind === 'text') {
      const candidate = await readTextFile(file, index, book, skips, canDecode);
      if (candidate) candidates.push(candidate);
    } else {
      continue;
    }
    done += 1;
    options.onProgress?.({ done, total: readable.length });
    await stop();
  }

  // Filing: journals named by the other app are found by name or created; the rest are filed
  // by the workspace's own rules, as a new entry would be.
  const journals = [...options.journals];
  const newJournals: Journal[] = [];
  const journalFor = (name: string): Journal => {
    const known = journals.find((journal) => sameName(journal.name, name));
    if (known) return known;
    const created = createJournal(
      {
        name: name.trim(),
        color: journalColors[journals.length % journalColors.length]!,
        autoRule: { kind: 'manual' },
      },
      now,
    );
    journals.push(created);
    newJournals.push(created);
    return created;
  };

  const present = new Set(options.entries.map((entry) => entry.id));
  const usedTopics = new Set(options.entries.flatMap((entry) => entry.topicIds));
  const topicLabels = new Map<string, string>();
  const planned: PlannedEntry[] = [];
  let alreadyHere = 0;
  for (const candidate of candidates) {
    const id = await importedEntryId(candidate.sourceKey);
    if (present.has(id)) {
      alreadyHere += 1;
    } else {
      present.add(id);
      const topicIds: string[] = [];
      for (const tag of candidate.tags) {
        const topicId = slugify(tag);
        if (topicId === '' || topicIds.includes(topicId)) continue;
        topicIds.push(topicId);
        if (!topicLabels.has(topicId))
          topicLabels.set(topicId, findTopic(topicId)?.label ?? tag.trim());
      }
      const journal =
        candidate.journalName !== null
          ? journalFor(candidate.journalName)
          : resolveAuto(options.journals, candidate.date, topicIds)!;
      planned.push({
        entry: {
          id,
          date: candidate.date,
          title: candidate.title,
          body: candidate.body,
          moodIds: [],
          topicIds,
          journalId: journal.id,
          createdAt: candidate.createdAt,
          updatedAt: candidate.updatedAt,
          private: false,
          locked: false,
          excludedFromAi: false,
        },
        pictures: candidate.pictures,
      });
    }
    await stop();
  }
  return {
    preview: previewOf(planned, alreadyHere, journals, topicLabels, usedTopics, newJournals, skips),
    entries: planned,
    newJournals,
  };
}

function previewOf(
  planned: readonly PlannedEntry[],
  alreadyHere: number,
  journals: readonly Journal[],
  topicLabels: ReadonlyMap<string, string>,
  usedTopics: ReadonlySet<string>,
  newJournals: readonly Journal[],
  skips: SkipCounts,
): ImportPreview {
  const byId = new Map(journals.map((journal) => [journal.id, journal]));
  const counts = new Map<string, number>();
  let from = '';
  let to = '';
  const pictures = new Set<PictureRef>();
  for (const { entry, pictures: refs } of planned) {
    counts.set(entry.journalId, (counts.get(entry.journalId) ?? 0) + 1);
    if (from === '' || entry.date < from) from = entry.date;
    if (to === '' || entry.date > to) to = entry.date;
    for (const ref of refs) pictures.add(ref);
  }
  return {
    entryCount: planned.length,
    alreadyHere,
    dateRange: planned.length > 0 ? { from, to } : null,
    journals: [...counts].map(([id, entryCount]) => {
      const journal = byId.get(id)!;
      return {
        name: journal.name,
        color: journal.color,
        isNew: newJournals.includes(journal),
        entryCount,
      };
    }),
    topics: [...topicLabels].map(([id, label]) => ({
      id,
      label,
      isNew: !findTopic(id) && !usedTopics.has(id),
    })),
    pictureCount: pictures.size,
    skips,
    samples: planned.slice(0, sampleCount).map(({ entry, pictures: refs }) => {
      const journal = byId.get(entry.journalId)!;
      return {
        id: entry.id,
        title: entry.title,
        date: entry.date,
        journal: journal.name,
        color: journal.color,
        topics: entry.topicIds.map((id) => topicLabels.get(id) ?? id),
        excerpt: bodyExcerpt(entry.body.replace(/<img[^>]*>/g, ''), 180),
        pictureCount: refs.length,
      };
    }),
  };
}
