// Folding text for search, and the three-character pieces that let a search skip texts.

// A run of white space, leaving single plain spaces alone: replacing those with themselves is
// most of the work on long texts.
const spaceRun = /\s{2,}|[^\S ]/g;

/** Locale-aware lower case, every run of white space as one space, trimmed. */
export function normaliseSearchText(text: string): string {
  return text.toLocaleLowerCase().replace(spaceRun, ' ').trim();
}

// A search must scan every entry's text whenever it does not match, which over decades of
// entries takes longer than a frame. Each text therefore also keeps a 2048-bit set of the
// (hashed) three-character pieces it holds: a text can only contain the search text if it holds
// every piece of it, so most texts are ruled out without being scanned. The set never rules out
// a text that matches; the scan still decides.
export const trigramWords = 64;

const k1 = 0x9e3779b1;
const k2 = 0x85ebca77;
const k3 = 0xc2b2ae3d;

function trigramBit(text: string, index: number): number {
  return (
    (Math.imul(text.charCodeAt(index), k1) ^
      Math.imul(text.charCodeAt(index + 1), k2) ^
      Math.imul(text.charCodeAt(index + 2), k3)) >>>
    21
  );
}

export function trigramSet(text: string): Uint32Array {
  const set = new Uint32Array(trigramWords);
  // The same bits as trigramBit, reading each character once: every text of the journal passes
  // through here.
  let first = text.charCodeAt(0);
  let second = text.charCodeAt(1);
  for (let index = 2; index < text.length; index += 1) {
    const third = text.charCodeAt(index);
    const bit = (Math.imul(first, k1) ^ Math.imul(second, k2) ^ Math.imul(third, k3)) >>> 21;
    set[bit >>> 5]! |= 1 << (bit & 31);
    first = second;
    second = third;
  }
  return set;
}

/** The pieces of a search text, as the words of a set and the bits each must hold. */
export interface TrigramMask {
  words: number[];
  masks: number[];
}

export function trigramMask(text: string): TrigramMask {
  const needed = new Map<number, number>();
  for (let index = 0; index + 2 < text.length; index += 1) {
    const bit = trigramBit(text, index);
    const word = bit >>> 5;
    needed.set(word, (needed.get(word) ?? 0) | (1 << (bit & 31)));
  }
  return { words: [...needed.keys()], masks: [...needed.values()] };
}

/**
 * Whether the text whose set starts at `offset` in `sets` may contain the search text with this
 * mask.
 */
export function mayContain(
  sets: Uint32Array,
  offset: number,
  { words, masks }: TrigramMask,
): boolean {
  for (let index = 0; index < words.length; index += 1) {
    const mask = masks[index]!;
    if ((sets[offset + words[index]!]! & mask) !== mask) return false;
  }
  return true;
}
