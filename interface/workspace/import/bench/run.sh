#!/usr/bin/env bash
# Importing a generated Day One export (10,000 entries, 1,000 photos) from the Data tab, in
# Chromium against the real host (build/default/quenby, or QUENBY_BIN), inside a private
# keyring: the preview, then the import until the journal shows the entries. Not part of the
# test run: timing goals are checked here. BENCH_ENTRIES, BENCH_PHOTOS and BENCH_PHOTO_SIDE
# (the photos' longer side in pixels) change the export; BENCH_DETAIL prints where the
# main-thread time went.
set -euo pipefail
interface="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
cd "$interface"
export QUENBY_BIN="${QUENBY_BIN:-$interface/../build/default/quenby}"
out="node_modules/.cache/import-bench"
mkdir -p "$out"
npx rolldown workspace/import/bench/import-bench.ts --platform node --format esm \
  --external playwright-core --file "$out/import-bench.mjs" >/dev/null
"$interface/../scripts/with-private-keyring.sh" node "$out/import-bench.mjs"
