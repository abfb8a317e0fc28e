#!/usr/bin/env bash
# Host unit and integration tests (GoogleTest through CTest), the real Secret Service ones
# inside a private D-Bus session with its own keyring.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/host"
ctest --preset default -j2
