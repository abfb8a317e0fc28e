// A provider's reply, cut down to the one nudge the card shows.

const openingQuote = /^["\u201C]/;
const closingQuote = /["\u201D]$/;

/**
 * The first paragraph of the reply (the whole reply when it has none), without one wrapping
 * pair of straight or curly double quotes.
 */
export function shapeNudgeReply(reply: string): string {
  const first =
    reply
      .split(/(?:\r\n|\r|\n){2,}/)
      .map((piece) => piece.trim())
      .find((piece) => piece !== '') ?? reply;
  return first.replace(openingQuote, '').replace(closingQuote, '').trim();
}
