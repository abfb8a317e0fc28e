// Removing pictures nothing refers to any more. A picture goes only when no stored entry, draft
// or kept copy refers to it and nothing holds it (see picture-holds). The sweep runs a little
// after bodies were written, once every write has settled, and once after start.

import { currentBridge } from '../bridge';
import { readKept } from '../kept-run';
import { readLocalText } from '../local-store';
import { shadowMarkerKey, storageKeys } from '../storage-keys';
import { isPictureHeld, settleTakenPictures } from './picture-holds';
import { hashOfKey, pictureHashesIn, pictureKey } from './picture-refs';
import { listPictureKeys, picturesStoredApart, removePictureValue } from './picture-shelf';

/** Stored values whose texts may refer to pictures. */
export const bodyKeys: readonly string[] = [storageKeys.entries, storageKeys.entryDrafts];

type ReferenceSource = () => Iterable<string>;
const extraSources = new Set<ReferenceSource>();

/**
 * Adds texts that refer to pictures beyond the stored bodies (a copy of the workspace kept for
 * undoing a restore, for example). Returns the function that takes the source away.
 */
export function addPictureReferenceSource(source: ReferenceSource): () => void {
  extraSources.add(source);
  return () => extraSources.delete(source);
}

function storedText(key: string): string | null {
  try {
    return currentBridge()?.storage.readValue(key) ?? null;
  } catch {
    return null;
  }
}

/** Every picture a stored body refers to, including copies not yet confirmed by the vault. */
export function referencedPictures(): Set<string> {
  const hashes = new Set<string>();
  for (const key of bodyKeys) {
    pictureHashesIn(storedText(key) ?? '', hashes);
    // A write the vault has not confirmed (or refused) is still shadowed here and is written
    // again at the next start; a run without the vault kept its own copy apart.
    if (readLocalText(shadowMarkerKey(key)) !== null) {
      pictureHashesIn(readLocalText(key) ?? '', hashes);
    }
    pictureHashesIn(readKept(key) ?? '', hashes);
  }
  for (const source of extraSources) for (const text of source()) pictureHashesIn(text, hashes);
  return hashes;
}

function whenWritesSettled(): Promise<void> {
  const storage = currentBridge()?.storage as { whenIdle?: () => Promise<void> } | undefined;
  return typeof storage?.whenIdle === 'function' ? storage.whenIdle() : Promise.resolve();
}

/**
 * Removes every stored picture that nothing refers to or holds. Resolves with the number
 * removed once the vault has answered every removal.
 */
export async function sweepPictures(): Promise<number> {
  if (!picturesStoredApart()) return 0;
  const stored = (await listPictureKeys())
    .map(hashOfKey)
    .filter((hash): hash is string => hash !== null);
  // A journal without stored pictures has nothing to judge: its bodies are not scanned at all,
  // which is every pause in typing for most journals.
  if (stored.length === 0) return 0;
  await whenWritesSettled();
  // From here to the last removal sent nothing yields: what is judged is what is stored now.
  const referenced = referencedPictures();
  settleTakenPictures(referenced);
  const removals: Promise<void>[] = [];
  for (const hash of stored) {
    if (referenced.has(hash) || isPictureHeld(hash)) continue;
    removals.push(removePictureValue(pictureKey(hash)));
  }
  const outcomes = await Promise.allSettled(removals);
  return outcomes.filter((outcome) => outcome.status === 'fulfilled').length;
}

/** How long after the last body write the sweep waits, so a burst of typing costs one sweep. */
export const sweepDelayMs = 2000;

let timer: ReturnType<typeof setTimeout> | null = null;
let running: Promise<unknown> | null = null;
let again = false;

/** Asks for a sweep soon; many asks in a row make one sweep. */
export function requestPictureSweep(delay = sweepDelayMs): void {
  if (!picturesStoredApart()) return;
  if (running) {
    again = true;
    return;
  }
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(() => {
    timer = null;
    running = sweepPictures()
      .catch((reason: unknown) => console.warn('Quenby could not tidy stored pictures.', reason))
      .finally(() => {
        running = null;
        if (again) {
          again = false;
          requestPictureSweep(delay);
        }
      });
  }, delay);
}

/** Settles once no sweep is waiting or running (for tests and benchmarks). */
export async function whenPictureSweepDone(): Promise<void> {
  while (timer !== null || running) {
    if (running) await running;
    else await new Promise((resolve) => setTimeout(resolve, 10));
  }
}
