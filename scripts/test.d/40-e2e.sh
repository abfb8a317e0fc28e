#!/usr/bin/env bash
# End-to-end tests: Chromium drives the real host in serve mode (build/default/quenby --serve),
# each test on its own data folder, the whole run inside a private D-Bus session with its own
# keyring. Screenshots land in interface/test-results/screens.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/interface"
"$root/scripts/with-private-keyring.sh" npx vitest run -c vitest.e2e.config.ts
