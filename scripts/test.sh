#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
# Each suite is a script in scripts/test.d, run in name order; the first failure stops the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh
scripts/build.sh default

ran=0
for suite in scripts/test.d/*.sh; do
  [ -e "$suite" ] || continue
  echo "=== $(basename "$suite")"
  start=$(date +%s)
  bash "$suite"
  echo "=== $(basename "$suite") passed in $(( $(date +%s) - start ))s"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "No test suites ran." >&2
  exit 1
fi
echo "All $ran test suites passed."
