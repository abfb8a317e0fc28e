// Fills a data folder for the window benchmark through the serve mode, the way the interface
// writes it: the generated thirty-year journal (10,950 entries), its journals, and setup done.
// With NUDGES=1 it only turns reflection nudges on, with a local model profile, in a folder it
// filled before. JOURNAL=photos seeds the 300-photo journal instead (its pictures inline, as older
// versions stored them), JOURNAL=twin its text-only twin (photo-journal.ts).
//   node window-seed.mjs            (XDG_DATA_HOME names the folder; QUENBY_BIN the program)
import { ipc, startHost } from '../../interface/e2e/harness';
import { benchJournals, generateJournal } from '../../interface/journal/bench/generate-journal';
import { photoJournal } from './photo-journal';

const days = Number(process.env.ENTRIES ?? 10_950);
const host = await startHost(process.env.XDG_DATA_HOME ?? '');
try {
  const nudgesOn = {
    setupCompleted: true,
    helpers: {
      nudges: {
        enabled: true,
        provider: 'local',
        scope: 'themes',
        trigger: 'manual',
      },
    },
    localProviders: [{ id: 'bench-local', kind: 'ollama', label: 'Local', model: 'llama3.2' }],
  };
  const journal = process.env.JOURNAL;
  const { entries } =
    process.env.NUDGES === '1'
      ? { entries: [] }
      : journal === 'photos' || journal === 'twin'
        ? { entries: photoJournal(journal === 'photos') }
        : generateJournal(days);
  const values: Record<string, unknown> =
    process.env.NUDGES === '1'
      ? { 'norv.aiPrefs': nudgesOn }
      : {
          'norv.aiPrefs': { setupCompleted: true },
          'norv.journals.v1': benchJournals(),
          'norv.entries.v1': entries,
        };
  for (const [key, value] of Object.entries(values)) {
    const answer = await ipc(host, 'quenby_write_storage_value', {
      key,
      value: JSON.stringify(value),
    });
    if (answer.status !== 200) throw new Error(`Could not store ${key}: ${answer.status}`);
  }
  console.error(process.env.NUDGES === '1' ? 'nudges on' : `seeded ${entries.length} entries`);
} finally {
  await host.stop();
}
