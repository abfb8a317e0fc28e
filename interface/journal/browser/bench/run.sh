#!/usr/bin/env bash
# Times the journal browser over a generated 30-year journal (10,950 entries) in Chromium against
# the real host in serve mode: a search keystroke, filter changes, and scrolling the list. Not
# part of the test run: timing goals are checked here.
#   journal/browser/bench/run.sh            (QUENBY_BIN picks another build of the program)
set -euo pipefail
interface="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
cd "$interface"
export QUENBY_BIN="${QUENBY_BIN:-$interface/../build/default/quenby}"
out="node_modules/.cache/browser-bench"
mkdir -p "$out"
npx rolldown journal/browser/bench/browser-bench.ts --platform node --format esm \
  --external playwright-core --file "$out/browser-bench.mjs" >/dev/null
"$interface/../scripts/with-private-keyring.sh" node "$out/browser-bench.mjs"
