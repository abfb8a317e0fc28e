#!/usr/bin/env bash
# Calendar rules of the journal (date bounds, month groups, filing, sample days) work in the
# local time zone; run them in zones on both sides of UTC.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/interface"
files=(journal/query.test.ts journal/month-groups.test.ts journal/filing.test.ts journal/samples.test.ts)
for zone in America/Los_Angeles Asia/Tokyo; do
  echo "--- TZ=$zone"
  TZ="$zone" npx vitest run "${files[@]}"
done
