// The first start with pictures stored apart moves the pictures that older bodies carry inline
// out of the stored entries and drafts. Each picture is confirmed by the vault before the list
// that refers to it is written, and a list is written whole in one go: a run cut short leaves
// every body either as it was or with all its pictures moved, and the next start carries on
// (a picture stored twice is the same value under the same key).

import { currentBridge } from '../bridge';
import type { StorageBackend } from '../storage-backend';
import { releasePictures } from './picture-holds';
import { keepInlinePictures } from './picture-intake';
import { imageSourcesIn, isInlinePicture, replaceImageSources } from './picture-refs';
import { picturesStoredApart } from './picture-shelf';
import { bodyKeys } from './picture-sweep';

/** Moves inline pictures out of the stored bodies; resolves once the vault holds the result. */
export async function movePicturesApart(): Promise<void> {
  if (!picturesStoredApart()) return;
  const storage = currentBridge()?.storage;
  if (!storage) return;
  const holder = {};
  try {
    for (const key of bodyKeys) await moveOut(storage, key, holder);
  } finally {
    releasePictures(holder);
  }
}

async function moveOut(storage: StorageBackend, key: string, holder: object): Promise<void> {
  const text = storage.readValue(key);
  // Only an `img` source can carry an inline picture; most journals have none.
  if (!text?.includes('data:image/')) return;
  const sources = imageSourcesIn(text).filter(isInlinePicture);
  if (sources.length === 0) return;
  const refs = await keepInlinePictures(sources, holder);
  if (refs.size === 0) return;
  // Typing cannot have changed the list meanwhile: nothing is drawn before this finishes.
  const current = storage.readValue(key);
  if (current !== text) return;
  storage.writeValue(key, replaceImageSources(text, refs));
  if (storage.whenStored && !(await storage.whenStored(key))) {
    console.warn('Quenby could not finish moving pictures out of the journal yet.');
  }
}
