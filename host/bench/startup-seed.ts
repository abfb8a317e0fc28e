// Fills a data folder with the generated 30-year journal (10,950 entries) through a running
// serve mode, with the values the interface would have written: the journals, the entries and
// finished setup. SEED_JOURNAL=photos seeds the photo journal instead, SEED_JOURNAL=twin its
// text-only twin (photo-journal.ts). host/bench/startup.sh bundles and runs it:
//   node seed.mjs <serve URL line>
import { benchJournals, generateJournal } from '../../interface/journal/bench/generate-journal';
import { photoJournal } from './photo-journal';

const url = new URL(process.argv[2]!);
const token = new URLSearchParams(url.hash.slice(1)).get('token') ?? '';

async function write(key: string, value: string) {
  const response = await fetch(new URL('/ipc/quenby_write_storage_value', url.origin), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Quenby-Token': token },
    body: JSON.stringify({ key, value }),
  });
  if (!response.ok) throw new Error(`${key}: ${response.status} ${await response.text()}`);
}

const kind = process.env.SEED_JOURNAL;
const { entries } =
  kind === 'photos' || kind === 'twin'
    ? { entries: photoJournal(kind === 'photos') }
    : generateJournal();
// With SEED_ACCENTS=1, one entry in forty gets words beyond ASCII, as a real journal has here
// and there (a name, a borrowed word, an emoji); one such character anywhere makes the whole
// list a two-byte text in the page's engine.
if (process.env.SEED_ACCENTS === '1') {
  entries.forEach((entry, index) => {
    if (index % 40 === 0) {
      entry.title = `${entry.title} — café`;
      entry.body = entry.body.replace('<p>', '<p>Déjà vu, naïve 🌿 ');
    }
  });
}
const text = JSON.stringify(entries);
await write('norv.aiPrefs', JSON.stringify({ setupCompleted: true }));
await write('norv.journals.v1', JSON.stringify(benchJournals()));
await write('norv.entries.v1', text);
console.error(`seeded ${entries.length} entries, ${(text.length / 1e6).toFixed(1)} MB of entry JSON`);
