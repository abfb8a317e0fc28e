// Standard base64 (with its `=` fill) for the encrypted backup. A backup of a long journal holds
// tens of megabytes, so both directions work a slice at a time, and the payload of a backup is
// written as the file's bytes directly, never as one more string.

import { sliceClock } from './yield';

interface NativeBase64Constructor {
  fromBase64?: (text: string) => Uint8Array;
}

const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const fill = 0x3d;

// Every 12 bits of input and their two characters, as the two bytes of one 16-bit write.
let pairTable: Uint16Array | undefined;

function pairs(): Uint16Array {
  if (pairTable) return pairTable;
  const codes = Array.from(alphabet, (letter) => letter.charCodeAt(0));
  // The two characters go to memory in order whatever the platform's byte order.
  const littleEndian = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
  pairTable = new Uint16Array(4096);
  for (let bits = 0; bits < 4096; bits += 1) {
    const first = codes[bits >> 6]!;
    const second = codes[bits & 63]!;
    pairTable[bits] = littleEndian ? first | (second << 8) : (first << 8) | second;
  }
  return pairTable;
}

// Bytes encoded between two looks at the clock: a multiple of 3 so slices join without fill.
const encodeSlice = 3 * 256 * 1024;

/** The standard base64 of the bytes as ASCII bytes, ready to go into a file. */
export async function bytesToBase64Bytes(
  bytes: Uint8Array,
  clock = sliceClock(),
): Promise<Uint8Array> {
  const table = pairs();
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
  // Whole groups of three bytes become four characters: two 16-bit writes.
  const wide = new Uint16Array(out.buffer, 0, out.length >> 1);
  const whole = bytes.length - (bytes.length % 3);
  let written = 0;
  for (let start = 0; start < whole; start += encodeSlice) {
    const end = Math.min(whole, start + encodeSlice);
    for (let at = start; at < end; at += 3) {
      const group = (bytes[at]! << 16) | (bytes[at + 1]! << 8) | bytes[at + 2]!;
      wide[written++] = table[group >> 12]!;
      wide[written++] = table[group & 4095]!;
    }
    if (clock.due()) await clock.pause();
  }
  const rest = bytes.length - whole;
  if (rest > 0) {
    const group = (bytes[whole]! << 16) | (rest === 2 ? bytes[whole + 1]! << 8 : 0);
    const at = out.length - 4;
    out[at] = alphabet.charCodeAt(group >> 18);
    out[at + 1] = alphabet.charCodeAt((group >> 12) & 63);
    out[at + 2] = rest === 2 ? alphabet.charCodeAt((group >> 6) & 63) : fill;
    out[at + 3] = fill;
  }
  return out;
}

/** ASCII bytes as text. */
export function asciiText(bytes: Uint8Array): string {
  // Every byte here is below 0x80, where this decoding and ASCII agree.
  return new TextDecoder('latin1').decode(bytes);
}

/** The bytes in standard base64. */
export async function bytesToBase64(bytes: Uint8Array, clock = sliceClock()): Promise<string> {
  return asciiText(await bytesToBase64Bytes(bytes, clock));
}

const base64Text = /^[A-Za-z0-9+/]*={0,2}$/;

// Multiples of 4 characters, so every chunk decodes on its own.
const decodeChunk = 4 * 32 * 1024;
const nativeDecodeChunk = 4 * 512 * 1024;

/**
 * The bytes of a standard base64 text, or undefined when it is not one (other characters, or a
 * length that cannot be).
 */
export async function base64ToBytes(
  text: string,
  clock = sliceClock(),
): Promise<Uint8Array | undefined> {
  if (text.length % 4 !== 0) return undefined;
  const padding = text.endsWith('==') ? 2 : text.endsWith('=') ? 1 : 0;
  const length = (text.length / 4) * 3 - padding;
  const bytes = new Uint8Array(length);
  const native = (Uint8Array as NativeBase64Constructor).fromBase64;
  if (typeof native === 'function') {
    // The native reader refuses other letters and a misplaced fill, but passes over white
    // space: any of it leaves fewer bytes than a slice's length promises. Slices, so tens of
    // megabytes are never one piece of work.
    let written = 0;
    for (let at = 0; at < text.length; at += nativeDecodeChunk) {
      const chunk = text.slice(at, at + nativeDecodeChunk);
      const last = at + nativeDecodeChunk >= text.length;
      let part: Uint8Array;
      try {
        part = native(chunk);
      } catch {
        return undefined;
      }
      if (part.length !== (chunk.length / 4) * 3 - (last ? padding : 0)) return undefined;
      bytes.set(part, written);
      written += part.length;
      if (clock.due()) await clock.pause();
    }
    return bytes;
  }
  let written = 0;
  for (let at = 0; at < text.length; at += decodeChunk) {
    const chunk = text.slice(at, at + decodeChunk);
    // A fill is only allowed at the very end.
    if (!base64Text.test(chunk) || (at + decodeChunk < text.length && chunk.endsWith('='))) {
      return undefined;
    }
    let binary: string;
    try {
      binary = atob(chunk);
    } catch {
      return undefined;
    }
    for (let index = 0; index < binary.length; index += 1) {
      bytes[written + index] = binary.charCodeAt(index);
    }
    written += binary.length;
    if (clock.due()) await clock.pause();
  }
  return written === length ? bytes : undefined;
}
