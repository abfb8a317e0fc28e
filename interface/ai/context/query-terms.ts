// The words of a message (or a nudge prompt) that entries are scored against.

const stopWords = new Set([
  'about',
  'after',
  'again',
  'also',
  'because',
  'before',
  'could',
  'entry',
  'feel',
  'feeling',
  'from',
  'have',
  'journal',
  'like',
  'look',
  'maybe',
  'might',
  'past',
  'please',
  'reflect',
  'some',
  'tell',
  'that',
  'their',
  'there',
  'this',
  'what',
  'when',
  'where',
  'which',
  'with',
  'would',
]);

export const maxQueryTerms = 16;

// Letters, combining marks and numbers of any script, white space, straight apostrophes and
// hyphens stay. Marks carry the vowels of Indic scripts and the accents of decomposed Latin, so
// dropping them would cut words apart.
const notWordCharacter = /[^\p{L}\p{M}\p{N}\s'-]/gu;
const edgeMarks = /^['-]+|['-]+$/g;

// Scripts written without spaces between words: a run of them is a whole sentence, which a body
// would hardly ever hold word for word. Such a run gives its pairs of characters instead (a run
// of one character gives that character), so a message in Chinese, Japanese or Thai still finds
// the entries that share its words. A character here is what the reader sees as one (a Thai
// consonant with its vowel and tone marks), and script extensions take in the signs these
// scripts share.
const unspacedRun =
  /[\p{scx=Han}\p{scx=Hiragana}\p{scx=Katakana}\p{scx=Thai}\p{scx=Lao}\p{scx=Khmer}\p{scx=Myanmar}]+/gu;
const graphemes = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

/** The pieces of one word: spaced parts whole, unspaced runs as character pairs. */
function piecesOf(word: string): Array<{ text: string; paired: boolean }> {
  const pieces: Array<{ text: string; paired: boolean }> = [];
  let last = 0;
  for (const match of word.matchAll(unspacedRun)) {
    if (match.index > last) pieces.push({ text: word.slice(last, match.index), paired: false });
    const characters = Array.from(graphemes.segment(match[0]), (part) => part.segment);
    if (characters.length === 1) pieces.push({ text: characters[0]!, paired: true });
    for (let at = 0; at + 1 < characters.length; at += 1) {
      pieces.push({ text: characters[at]! + characters[at + 1]!, paired: true });
    }
    last = match.index + match[0].length;
  }
  if (last < word.length) pieces.push({ text: word.slice(last), paired: false });
  return pieces;
}

/**
 * Up to 16 distinct terms, in order: words of at least three characters, stop words left out,
 * and the character pairs of text written without spaces. Lower-cased and in NFC, as the bodies
 * they are matched against.
 */
export function queryTerms(text: string): string[] {
  const words = foldForMatching(text).replace(notWordCharacter, ' ').split(/\s+/);
  const terms: string[] = [];
  for (const raw of words) {
    for (const piece of piecesOf(raw.replace(edgeMarks, ''))) {
      const term = piece.paired ? piece.text : piece.text.replace(edgeMarks, '');
      if (!piece.paired && (term.length < 3 || stopWords.has(term))) continue;
      if (term === '' || terms.includes(term)) continue;
      terms.push(term);
      if (terms.length === maxQueryTerms) return terms;
    }
  }
  return terms;
}

// Texts without a character from U+0300 on are already in NFC and need no normalising.
const mayNeedComposing = /[\u0300-\uffff]/;

/** A text as terms and bodies are compared: lower-cased, in NFC. */
export function foldForMatching(text: string): string {
  const lower = text.toLocaleLowerCase();
  return mayNeedComposing.test(lower) ? lower.normalize('NFC') : lower;
}

/** The text in NFC (unchanged when it already is). */
export function composed(text: string): string {
  return mayNeedComposing.test(text) ? text.normalize('NFC') : text;
}
