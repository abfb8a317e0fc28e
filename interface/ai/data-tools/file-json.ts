// Files for the user are JSON with two-space indentation and a final line feed. A large
// workspace is written a slice at a time: the pieces joined are exactly `fileJson` of the value.

import { sliceClock } from './yield';

/** The file text of a JSON value: two-space indentation and a final line feed. */
export function fileJson(value: unknown): string {
  return `${JSON.stringify(value, null, 2)}\n`;
}

const step = '  ';

// Objects this close to the top are written member by member and arrays element by element;
// anything deeper (one entry, one chat) is written whole. That keeps each piece small without
// visiting every value of every entry.
const openObjectsUpTo = 2;

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return (
    typeof value === 'object' &&
    value !== null &&
    !Array.isArray(value) &&
    typeof (value as { toJSON?: unknown }).toJSON !== 'function'
  );
}

/** JSON.stringify of a value written at `indent`: every line after the first moved in. */
function whole(value: unknown, indent: string): string | undefined {
  const text = JSON.stringify(value, null, 2) as string | undefined;
  return text === undefined || indent === '' ? text : text.replace(/\n/g, `\n${indent}`);
}

function* pieces(value: unknown, indent: string, depth: number): Generator<string> {
  const inner = indent + step;
  if (Array.isArray(value)) {
    if (value.length === 0) {
      yield '[]';
      return;
    }
    yield '[';
    for (let index = 0; index < value.length; index += 1) {
      yield `${index === 0 ? '' : ','}\n${inner}`;
      const item: unknown = value[index];
      if (Array.isArray(item) || (isPlainObject(item) && depth + 1 <= openObjectsUpTo)) {
        yield* pieces(item, inner, depth + 1);
      } else {
        // Members JSON cannot hold become null inside arrays.
        yield whole(item, inner) ?? 'null';
      }
    }
    yield `\n${indent}]`;
    return;
  }
  if (isPlainObject(value) && depth <= openObjectsUpTo) {
    let first = true;
    for (const [key, member] of Object.entries(value)) {
      const open = Array.isArray(member) || (isPlainObject(member) && depth + 1 <= openObjectsUpTo);
      const text = open ? undefined : whole(member, inner);
      // Members JSON cannot hold are left out of objects.
      if (!open && text === undefined) continue;
      yield `${first ? '{' : ','}\n${inner}${JSON.stringify(key)}: `;
      first = false;
      if (open) yield* pieces(member, inner, depth + 1);
      else yield text!;
    }
    yield first ? '{}' : `\n${indent}}`;
    return;
  }
  yield whole(value, indent) ?? 'null';
}

/**
 * The file text of `value` in pieces, written a slice at a time so the window stays responsive.
 * Joined, the pieces equal `fileJson(value)`.
 */
export async function fileJsonPieces(value: unknown, clock = sliceClock()): Promise<string[]> {
  const out: string[] = [];
  for (const piece of pieces(value, '', 0)) {
    out.push(piece);
    if (clock.due()) await clock.pause();
  }
  out.push('\n');
  return out;
}
