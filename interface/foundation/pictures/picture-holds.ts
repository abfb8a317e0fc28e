// Pictures that must outlive what storage says refers to them. An editor holds every picture it
// has shown since it opened, so an undo can bring one back after the body was saved without it;
// a picture just taken in is held until a body that refers to it (or an editor) takes over.

const held = new Map<object, Set<string>>();
const justTaken = new Set<string>();

/** Adds pictures to what `owner` holds; they stay held until the owner lets go. */
export function holdPictures(owner: object, hashes: Iterable<string>): void {
  let set = held.get(owner);
  for (const hash of hashes) {
    if (!set) held.set(owner, (set = new Set()));
    set.add(hash);
    justTaken.delete(hash);
  }
}

export function releasePictures(owner: object): void {
  held.delete(owner);
}

export function holdTakenPicture(hash: string): void {
  justTaken.add(hash);
}

/** A body that storage has confirmed now refers to these: they need no other hold. */
export function settleTakenPictures(referenced: ReadonlySet<string>): void {
  for (const hash of justTaken) if (referenced.has(hash)) justTaken.delete(hash);
}

export function isPictureHeld(hash: string): boolean {
  if (justTaken.has(hash)) return true;
  for (const set of held.values()) if (set.has(hash)) return true;
  return false;
}

export function resetPictureHoldsForTests(): void {
  held.clear();
  justTaken.clear();
}
