#!/usr/bin/env bash
# Interface checks: type check, lint (including the import direction between folders), formatting, and the
# vitest suites of the foundation, the ui kit, the journal, the AI store and the shell.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/interface"
echo "--- typecheck"
npx tsc --noEmit -p .
echo "--- lint"
npx eslint --max-warnings 0 .
echo "--- formatting"
npx prettier --check .
echo "--- vitest"
npx vitest run
