// The part of a long body that goes into a request: a window around the first query term.

import { foldForMatching } from './query-terms';

/**
 * At most `limit` characters of `body` around the earliest match of any term (the start when
 * none matches), cut at spaces, with "..." where text was left out on either side. The markers
 * may make it up to six characters longer than `limit`. `lowerBody` is the body lower-cased,
 * when the caller has it already.
 */
export function excerpt(
  body: string,
  terms: readonly string[],
  limit: number,
  lowerBody?: string,
): string {
  if (limit <= 0) return '';
  if (body.length <= limit) return body;
  const lower = lowerBody ?? foldForMatching(body);
  let first = -1;
  for (const term of terms) {
    const at = lower.indexOf(term);
    if (at >= 0 && (first < 0 || at < first)) first = at;
  }
  const length = body.length;
  // Lower-casing a few characters changes their length; keep positions inside the body.
  const match = Math.min(Math.max(first, 0), length);
  let start = Math.min(Math.max(match - Math.floor(limit * 0.35), 0), length);
  let end = Math.min(start + limit, length);
  if (start !== 0) {
    const space = body.indexOf(' ', start);
    if (space >= 0) start = space + 1;
  }
  if (end !== length) {
    const space = body.lastIndexOf(' ', end);
    if (space >= 0) end = space;
  }
  const between = end > start ? body.slice(start, end).trim() : '';
  // Markers around nothing would send only dots.
  if (!between) return '';
  return `${start !== 0 ? '...' : ''}${between}${end !== length ? '...' : ''}`.trim();
}
