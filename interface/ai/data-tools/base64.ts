// Standard base64 (with its `=` fill) for the encrypted backup. A backup of a long journal holds
// tens of megabytes, so both directions work a slice at a time.

import { sliceClock } from './yield';

interface NativeBase64 {
  toBase64?: () => string;
}

interface NativeBase64Constructor {
  fromBase64?: (text: string) => Uint8Array;
}

// A multiple of 3 bytes, so every chunk but the last encodes without fill characters.
const encodeChunk = 3 * 32 * 1024;

/** The bytes in standard base64. */
export async function bytesToBase64(bytes: Uint8Array, clock = sliceClock()): Promise<string> {
  const native = (bytes as NativeBase64).toBase64;
  if (typeof native === 'function') return native.call(bytes);
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += encodeChunk) {
    const chunk = bytes.subarray(at, at + encodeChunk);
    let binary = '';
    for (let index = 0; index < chunk.length; index += 8192) {
      binary += String.fromCharCode(...chunk.subarray(index, index + 8192));
    }
    parts.push(btoa(binary));
    if (clock.due()) await clock.pause();
  }
  return parts.join('');
}

const base64Text = /^[A-Za-z0-9+/]*={0,2}$/;

// A multiple of 4 characters, so every chunk decodes on its own.
const decodeChunk = 4 * 32 * 1024;

/**
 * The bytes of a standard base64 text, or undefined when it is not one (other characters, or a
 * length that cannot be).
 */
export async function base64ToBytes(
  text: string,
  clock = sliceClock(),
): Promise<Uint8Array | undefined> {
  if (text.length % 4 !== 0 || !base64Text.test(text)) return undefined;
  const native = (Uint8Array as NativeBase64Constructor).fromBase64;
  if (typeof native === 'function') {
    try {
      return native(text);
    } catch {
      return undefined;
    }
  }
  const padding = text.endsWith('==') ? 2 : text.endsWith('=') ? 1 : 0;
  const bytes = new Uint8Array((text.length / 4) * 3 - padding);
  let written = 0;
  for (let at = 0; at < text.length; at += decodeChunk) {
    let binary: string;
    try {
      binary = atob(text.slice(at, at + decodeChunk));
    } catch {
      return undefined;
    }
    for (let index = 0; index < binary.length; index += 1) {
      bytes[written + index] = binary.charCodeAt(index);
    }
    written += binary.length;
    if (clock.due()) await clock.pause();
  }
  return bytes;
}
