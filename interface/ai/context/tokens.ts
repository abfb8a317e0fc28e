// Token figures are estimates: about four characters a token, never less than one.

/** The token estimate of a text, or of a number of characters. */
export function estimateTokens(textOrLength: string | number): number {
  const length = typeof textOrLength === 'string' ? textOrLength.length : textOrLength;
  return Math.max(1, Math.ceil(length / 4));
}
