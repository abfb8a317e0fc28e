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

// Items of a list written whole, per piece.
const itemsPerPiece = 100;

/**
 * Items of a list written whole at `indent`, joined as the list joins them. JSON.stringify
 * writes them at that depth itself when they sit inside as many lists, which are then cut off:
 * cheaper than moving every line of every item.
 */
function wholeItems(items: readonly unknown[], indent: string): string {
  const depth = indent.length / step.length;
  let nested: unknown = items;
  for (let level = 1; level < depth; level += 1) nested = [nested];
  let head = '';
  let tail = '';
  for (let level = 0; level < depth; level += 1) {
    head += `[\n${step.repeat(level + 1)}`;
    tail = `\n${step.repeat(level)}]${tail}`;
  }
  const text = JSON.stringify(nested, null, 2);
  return text.slice(head.length, text.length - tail.length);
}

const opensAt = (item: unknown, depth: number) =>
  Array.isArray(item) || (isPlainObject(item) && depth <= openObjectsUpTo);

function* pieces(value: unknown, indent: string, depth: number): Generator<string> {
  const inner = indent + step;
  if (Array.isArray(value)) {
    if (value.length === 0) {
      yield '[]';
      return;
    }
    yield '[';
    for (let index = 0; index < value.length;) {
      yield `${index === 0 ? '' : ','}\n${inner}`;
      const item: unknown = value[index];
      if (opensAt(item, depth + 1)) {
        yield* pieces(item, inner, depth + 1);
        index += 1;
        continue;
      }
      // A run of items written whole; members JSON cannot hold become null inside lists.
      let end = index + 1;
      while (end < value.length && end - index < itemsPerPiece && !opensAt(value[end], depth + 1)) {
        end += 1;
      }
      yield wholeItems(value.slice(index, end), inner);
      index = end;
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
