import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildBridge } from './bridge';
import { readStoredText, whenStored, writeStoredText } from './storage';
import { FakeHost, removeShell, settle } from './testing/fake-host';
import { writePartLength } from './vault-write';

const entries = 'norv.entries.v1';
const sentence = 'Quenby could not save that local vault value.';

let host: FakeHost;
let warn: ReturnType<typeof vi.spyOn>;

beforeEach(async () => {
  localStorage.clear();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  host = new FakeHost();
  host.vault.set(entries, '"older"');
  host.install();
  await buildBridge();
  await settle();
});

afterEach(() => {
  removeShell();
  vi.restoreAllMocks();
});

// Two and a half parts, with a character of two halves across the first cut.
const long = `${'a'.repeat(writePartLength - 1)}😀${'b'.repeat(writePartLength + writePartLength / 2)}`;

const writeCalls = () =>
  host.calls
    .filter((call) => call.command === 'quenby_write_storage_value')
    .map(({ args }) => ({ ...args, value: String(args.value).length }) as Record<string, unknown>);

describe('writing a long value in parts', () => {
  it('sends parts in order that the host joins into the same text, and a short value whole', async () => {
    writeStoredText(entries, long);
    await expect(whenStored(entries)).resolves.toBe(true);
    expect(host.vault.get(entries)).toBe(long);
    const calls = writeCalls();
    expect(calls.map(({ part, parts }) => [part, parts])).toEqual([
      [0, 3],
      [1, 3],
      [2, 3],
    ]);
    expect(new Set(calls.map((call) => call.upload)).size).toBe(1);
    // The first part stops before the character it would have cut in two.
    expect(calls[0]!.value).toBe(writePartLength - 1);

    writeStoredText(entries, '[]');
    await expect(whenStored(entries)).resolves.toBe(true);
    expect(writeCalls().at(-1)).toEqual({ key: entries, value: 2 });
  });

  it('fails the whole write when a part is refused: nothing more is sent and the vault keeps its value', async () => {
    host.failWhen = (_command, args) => (args.part === 1 ? sentence : undefined);
    writeStoredText(entries, long);
    await expect(whenStored(entries)).resolves.toBe(false);
    expect(writeCalls().map((call) => call.part)).toEqual([0, 1]);
    expect(host.vault.get(entries)).toBe('"older"');
    expect(warn).toHaveBeenCalledWith('Quenby could not save to the native vault.', sentence);
    // This run goes on with the value the vault holds.
    expect(readStoredText(entries)).toBe('"older"');

    // The next write starts a new upload and lands whole.
    host.failWhen = null;
    writeStoredText(entries, long);
    await expect(whenStored(entries)).resolves.toBe(true);
    expect(host.vault.get(entries)).toBe(long);
  });
});
