// Reading a large JSON text without holding the thread: the containers near the top (the file,
// its data, the entry list) are read here, and each value inside them (one entry, one chat) by
// JSON.parse. The result is exactly JSON.parse's; so is the error of a text that is not JSON.

import { sliceClock } from './yield';

const whiteSpace = new Set([0x20, 0x09, 0x0a, 0x0d]);
const structural = /["{}[\]]/g;
const valueEnd = /[\s,\]}]/g;

class NotJson extends Error {}

/** Where the string that opens at `start` (a quotation mark) ends: the index after its closing mark. */
function stringEnd(text: string, start: number): number {
  let from = start + 1;
  for (;;) {
    const quote = text.indexOf('"', from);
    if (quote < 0) throw new NotJson();
    let backslashes = 0;
    for (let at = quote - 1; text.charCodeAt(at) === 0x5c; at -= 1) backslashes += 1;
    if (backslashes % 2 === 0) return quote + 1;
    from = quote + 1;
  }
}

/** Where the value that starts at `start` ends, without reading it. */
function valueEndFrom(text: string, start: number): number {
  const first = text[start];
  if (first === '"') return stringEnd(text, start);
  if (first === '{' || first === '[') {
    let depth = 0;
    structural.lastIndex = start;
    for (;;) {
      const match = structural.exec(text);
      if (!match) throw new NotJson();
      const at = match.index;
      const mark = match[0];
      if (mark === '"') {
        structural.lastIndex = stringEnd(text, at);
      } else if (mark === '{' || mark === '[') {
        depth += 1;
      } else {
        depth -= 1;
        if (depth === 0) return at + 1;
      }
    }
  }
  valueEnd.lastIndex = start;
  const match = valueEnd.exec(text);
  return match ? match.index : text.length;
}

interface Reader {
  text: string;
  at: number;
  clock: ReturnType<typeof sliceClock>;
}

function skipSpace(reader: Reader): void {
  const { text } = reader;
  while (reader.at < text.length && whiteSpace.has(text.charCodeAt(reader.at))) reader.at += 1;
}

function consume(reader: Reader, mark: string): void {
  if (reader.text[reader.at] !== mark) throw new NotJson();
  reader.at += 1;
}

function parsed(text: string, start: number, end: number): unknown {
  if (end <= start) throw new NotJson();
  return JSON.parse(text.slice(start, end)) as unknown;
}

function setMember(target: Record<string, unknown>, key: string, value: unknown): void {
  // As JSON.parse does: "__proto__" is an own member, not the prototype.
  Object.defineProperty(target, key, {
    value,
    writable: true,
    enumerable: true,
    configurable: true,
  });
}

async function readValue(reader: Reader, depth: number, openDepth: number): Promise<unknown> {
  const { text } = reader;
  skipSpace(reader);
  const start = reader.at;
  const first = text[start];
  if (depth < openDepth && (first === '[' || first === '{')) {
    reader.at += 1;
    const array = first === '[';
    const result: unknown[] | Record<string, unknown> = array ? [] : {};
    skipSpace(reader);
    if (text[reader.at] === (array ? ']' : '}')) {
      reader.at += 1;
      return result;
    }
    for (;;) {
      let key = '';
      if (!array) {
        skipSpace(reader);
        if (text[reader.at] !== '"') throw new NotJson();
        const end = stringEnd(text, reader.at);
        key = parsed(text, reader.at, end) as string;
        reader.at = end;
        skipSpace(reader);
        consume(reader, ':');
      }
      const value = await readValue(reader, depth + 1, openDepth);
      if (array) (result as unknown[]).push(value);
      else setMember(result as Record<string, unknown>, key, value);
      if (reader.clock.due()) await reader.clock.pause();
      skipSpace(reader);
      const next = text[reader.at];
      reader.at += 1;
      if (next === ',') continue;
      if (next === (array ? ']' : '}')) return result;
      throw new NotJson();
    }
  }
  const end = valueEndFrom(text, start);
  reader.at = end;
  return parsed(text, start, end);
}

/**
 * JSON.parse of `text`, read a slice at a time: containers up to `openDepth` levels deep are read
 * here, everything below them by JSON.parse. A text that is not JSON fails with JSON.parse's own
 * error.
 */
export async function parseJsonInSlices(
  text: string,
  clock = sliceClock(),
  openDepth = 3,
): Promise<unknown> {
  const reader: Reader = { text, at: 0, clock };
  try {
    const value = await readValue(reader, 0, openDepth);
    skipSpace(reader);
    if (reader.at !== text.length) throw new NotJson();
    return value;
  } catch (error) {
    if (!(error instanceof NotJson) && !(error instanceof SyntaxError)) throw error;
    // The reader's own message for the text, whatever piece it stumbled on.
    return JSON.parse(text) as unknown;
  }
}
