#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own gnome-keyring (Secret Service),
# unlocked with a throwaway password, in throwaway folders. Nothing touches the user's own
# keyring or data folder.
#   scripts/with-private-keyring.sh <command> [args...]
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
  scratch="$(mktemp -d -t quenby-keyring-XXXXXX)"
  # A desktop's document portal mounts a file system under the runtime folder; should one have
  # started after all, it is let go before the folder is removed.
  cleanup() {
    if [ -d "$scratch/runtime/doc" ]; then
      fusermount3 -uz "$scratch/runtime/doc" 2>/dev/null ||
        fusermount -uz "$scratch/runtime/doc" 2>/dev/null ||
        umount -l "$scratch/runtime/doc" 2>/dev/null || true
    fi
    rm -rf "$scratch" 2>/dev/null || rm -rf "$scratch"
  }
  trap cleanup EXIT
  mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/runtime" "$scratch/services"
  chmod 700 "$scratch/runtime"
  # The desktop portals are kept out of this session: nothing here needs them, and the document
  # portal would outlive it. Services found first win, so these stand in for the installed ones.
  for name in org.freedesktop.portal.Desktop org.freedesktop.portal.Documents \
    org.freedesktop.impl.portal.PermissionStore; do
    printf '[D-BUS Service]\nName=%s\nExec=/bin/false\n' "$name" >"$scratch/services/$name.service"
  done
  cat >"$scratch/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=$scratch/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$scratch/services</servicedir>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  status=0
  HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    XDG_RUNTIME_DIR="$scratch/runtime" GTK_USE_PORTAL=0 \
    dbus-run-session --config-file="$scratch/session.conf" -- "$0" --inside "$@" || status=$?
  exit "$status"
fi
shift
# --unlock creates the login keyring with this password (first run) and unlocks it; the
# daemon then becomes the default collection's owner for this session.
printf "%s" "quenby-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
exec "$@"
