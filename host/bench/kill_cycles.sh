#!/usr/bin/env bash
# Kill cycles of the real program in serve mode with the real keyring (a private session and a
# new keyring): SIGKILL at random moments while a growing entry list and the drafts are written,
# then a restart that checks every value. CI runs 40 cycles; this runs as many as asked.
#   host/bench/kill_cycles.sh [cycles] [build dir]     (default: 200, build/default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cycles="${1:-200}"
build="${2:-$root/build/default}"
cmake --build "$build" --target quenby_kill_cycles quenby >/dev/null
"$root/scripts/with-private-keyring.sh" "$build/tests/durability/quenby_kill_cycles" \
  --program "$build/quenby" --cycles "$cycles"
