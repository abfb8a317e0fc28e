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

// Letters and numbers of any script, white space, straight apostrophes and hyphens stay.
const notWordCharacter = /[^\p{L}\p{N}\s'-]/gu;
const edgeMarks = /^['-]+|['-]+$/g;

/** Up to 16 distinct words of at least three characters, stop words left out, in order. */
export function queryTerms(text: string): string[] {
  const words = text.toLocaleLowerCase().replace(notWordCharacter, ' ').split(/\s+/);
  const terms: string[] = [];
  for (const raw of words) {
    const word = raw.replace(edgeMarks, '');
    if (word.length < 3 || stopWords.has(word) || terms.includes(word)) continue;
    terms.push(word);
    if (terms.length === maxQueryTerms) break;
  }
  return terms;
}
