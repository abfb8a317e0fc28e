// Sending one stored value to the host. A long text (a journal's entry list runs to tens of
// megabytes) goes in parts of about a megabyte, each a command of its own: the channel encodes a
// part in a short piece of work, and the window answers input between parts. The host holds the
// parts and writes the value only when the last one arrives, so a write cut short (a part the
// host refused, a closed window) leaves the vault with the value it had, and the failure of any
// part fails the whole write with the host's sentence.

import type { ShellInvoke } from './shell-channel';

/** The longest text sent in one command, in UTF-16 code units. */
export const writePartLength = 1 << 20;

const writeCommand = 'quenby_write_storage_value';

let uploads = 0;

/** Where the parts of `text` end: never between the two halves of a character. */
function partEnds(text: string): number[] {
  const ends: number[] = [];
  for (let at = 0; at < text.length;) {
    let end = Math.min(text.length, at + writePartLength);
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end -= 1;
    ends.push(end);
    at = end;
  }
  return ends;
}

/** Writes `value` under `key` in the vault; resolves once the host has stored the whole text. */
export async function sendVaultWrite(
  invoke: ShellInvoke,
  key: string,
  value: string,
): Promise<void> {
  if (value.length <= writePartLength) {
    await invoke(writeCommand, { key, value });
    return;
  }
  const ends = partEnds(value);
  uploads += 1;
  const upload = `${Date.now().toString(36)}.${uploads}`;
  let start = 0;
  // One part at a time: the host takes them in the order it receives them.
  for (const [part, end] of ends.entries()) {
    await invoke(writeCommand, {
      key,
      value: value.slice(start, end),
      upload,
      part,
      parts: ends.length,
    });
    start = end;
  }
}
