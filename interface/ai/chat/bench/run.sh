#!/usr/bin/env bash
# Times the companion chat in Chromium against the real host in serve mode, with a generated
# 30-year journal (10,950 entries) and 500 stored chats of 40 messages: opening /chat, a search
# keystroke, scope changes on the start panel and in the browser-AI dialog, and sending a
# message. Not part of the test run: timing goals are checked here.
#   ai/chat/bench/run.sh        (QUENBY_BIN picks another build of the program; BENCH_ROUNDS,
#                                BENCH_DETAIL prints where the main thread's time went)
set -euo pipefail
interface="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
cd "$interface"
export QUENBY_BIN="${QUENBY_BIN:-$interface/../build/default/quenby}"
out="node_modules/.cache/chat-bench"
mkdir -p "$out"
npx rolldown ai/chat/bench/chat-bench.ts --platform node --format esm \
  --external playwright-core --file "$out/chat-bench.mjs" >/dev/null
"$interface/../scripts/with-private-keyring.sh" node "$out/chat-bench.mjs"
