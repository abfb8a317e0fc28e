#!/usr/bin/env bash
# Installs what is missing, builds Quenby and starts it. Extra arguments go to the program
# (for example --serve to serve the interface on 127.0.0.1 instead of opening the window).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" default
exec "$root/build/default/quenby" "$@"
