#!/usr/bin/env bash
# Key presses on the new-entry screen with a thirty-year journal stored, against the real host
# (build/default/quenby, or QUENBY_BIN) inside a private keyring. Not part of the test run:
# timing goals are checked here.
set -euo pipefail
interface="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
cd "$interface"
export QUENBY_BIN="${QUENBY_BIN:-$interface/../build/default/quenby}"
out="node_modules/.cache/editor-bench"
mkdir -p "$out"
npx rolldown journal/editor/bench/keystroke-main.ts --platform node --format esm \
  --external playwright-core --file "$out/keystroke-main.mjs" >/dev/null
"$interface/../scripts/with-private-keyring.sh" node "$out/keystroke-main.mjs"
