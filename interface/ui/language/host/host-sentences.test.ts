import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { sentenceIn } from '../sentences';

// The sentences are written in the host's and the storage layer's own sources; a new one that
// the table does not know would reach a Spanish screen in English. These read the sources.

const interfaceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

function files(dir: string, extensions: readonly string[]): string[] {
  return readdirSync(dir, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile() && extensions.some((ext) => entry.name.endsWith(ext)))
    .filter((entry) => !entry.name.includes('.test.'))
    .map((entry) => path.join(entry.parentPath, entry.name));
}

function found(sources: readonly string[], pattern: RegExp): string[] {
  const out = new Set<string>();
  for (const file of sources) {
    for (const match of readFileSync(file, 'utf8').matchAll(pattern)) out.add(match[1] as string);
  }
  return [...out].sort();
}

// What the host answers a command with: `fail("…")`, a fault sentence, or a named sentence.
// Only the messages of starting the program (its command line, serve mode, the embedded pages)
// are left out: they are printed before there is a screen.
const startUp = [
  'run/run.cpp',
  'run/serve/serve_mode.cpp',
  'run/serve/http_server.cpp',
  'run/embedded/interface_pages.cpp',
];
const hostSentences = found(
  files(path.join(interfaceRoot, '../host/src'), ['.cpp', '.hpp']).filter(
    (file) => !startUp.some((name) => file.endsWith(name)),
  ),
  /(?:fail\(|fault_sentence = |constexpr [^=]+= |sentence = |refuse(?:_on_main)?\([^"]*)\s*"([A-Z][^"]*[.?!])"/g,
);

// The storage layer's sentences that reach the screens: thrown, or named for the screens. Its
// test doubles and the one sentence said only to the log are left out.
const logOnly = new Set(['Quenby desktop vault unavailable; using browser fallback storage.']);
const deviceSentences = found(
  files(path.join(interfaceRoot, 'foundation'), ['.ts']).filter(
    (file) => !file.includes(`${path.sep}testing${path.sep}`),
  ),
  /(?:new Error\(|export const \w+ =)\s*'([A-Z][^']*[.?!])'/g,
).filter((sentence) => !logOnly.has(sentence));

describe("the host's and the storage layer's sentences", () => {
  it('are found in the sources', () => {
    expect(hostSentences.length).toBeGreaterThan(40);
    expect(hostSentences).toContain('Quenby could not unlock a local vault value.');
    expect(deviceSentences).toContain('Nothing was changed.');
  });

  it('are all known in Spanish', () => {
    const unknown = [...hostSentences, ...deviceSentences].filter(
      (english) => sentenceIn('es', english).lang !== 'es',
    );
    expect(unknown).toEqual([]);
  });
});
