#!/usr/bin/env bash
# Times AI context assembly (chat drafts with their approved text, the scope preview and the
# journal-for-AI file) over a generated 30-year journal, in Node and (unless --node-only is
# given) in Chromium. Not part of the test run: timing goals are checked here.
set -euo pipefail
interface="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
cd "$interface"
out="node_modules/.cache/context-bench"
mkdir -p "$out"
npx rolldown ai/context/bench/node-main.ts --platform node --format esm \
  --external playwright-core --file "$out/node-main.mjs" >/dev/null
if [ "${1:-}" = "--node-only" ]; then
  node "$out/node-main.mjs"
else
  npx rolldown ai/context/bench/browser-main.ts --platform browser --format iife \
    --file "$out/browser-main.js" >/dev/null
  node "$out/node-main.mjs" --chromium "$out/browser-main.js"
fi
