#!/usr/bin/env bash
# The Data tab with a thirty-year journal against the real host (build/default/quenby, or
# QUENBY_BIN) in Chromium, inside a private keyring: plain export, encrypted backup, restore.
# Not part of the test run: timing goals are checked here. BENCH_ROUNDS sets the rounds,
# BENCH_DETAIL prints where each step's main-thread time went.
set -euo pipefail
interface="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
cd "$interface"
export QUENBY_BIN="${QUENBY_BIN:-$interface/../build/default/quenby}"
out="node_modules/.cache/data-bench"
mkdir -p "$out"
npx rolldown ai/data-tools/bench/data-bench.ts --platform node --format esm \
  --external playwright-core --file "$out/data-bench.mjs" >/dev/null
"$interface/../scripts/with-private-keyring.sh" node "$out/data-bench.mjs"
