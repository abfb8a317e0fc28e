#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own gnome-keyring (Secret Service),
# unlocked with a throwaway password, in throwaway folders. Nothing touches the user's own
# keyring or data folder.
#   scripts/with-private-keyring.sh <command> [args...]
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
  scratch="$(mktemp -d -t quenby-keyring-XXXXXX)"
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    XDG_RUNTIME_DIR="$scratch/runtime" \
    dbus-run-session -- "$0" --inside "$@"
  exit $?
fi
shift
# --unlock creates the login keyring with this password (first run) and unlocks it; the
# daemon then becomes the default collection's owner for this session.
printf "%s" "quenby-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
exec "$@"
