#!/usr/bin/env bash
# Builds the interface (dist-desktop) and then the host, which embeds it.
# Usage: scripts/build.sh [preset]   (default: the "default" preset)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"

if [ -f "$root/interface/package.json" ] && grep -q '"build"' "$root/interface/package.json"; then
  (cd "$root/interface" && npm run --silent build)
fi
cd "$root/host"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2
