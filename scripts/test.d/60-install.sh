#!/usr/bin/env bash
# Installing Quenby: `cmake --install` into a scratch prefix, the desktop entry and AppStream
# data validated, the installed program's command line, its serve mode started from the prefix,
# its window carrying the desktop entry's class and the theme's icon, and the Debian package
# holding the same files with dependencies that name the libraries the program links.
#   scripts/test.d/60-install.sh        (QUENBY_BUILD_DIR picks the build; default build/default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/support/serve-url.sh"
build="${QUENBY_BUILD_DIR:-$root/build/default}"
app_id="com.wrenfield.quenby"

fail() {
  echo "install test: $*" >&2
  exit 1
}

if [ "${1:-}" != "--inside" ]; then
  scratch="$(mktemp -d -t quenby-install-XXXXXX)"
  trap 'rm -rf "$scratch"' EXIT
  prefix="$scratch/prefix"
  cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
  # The window part needs a display and a session bus of its own.
  SCRATCH="$scratch" xvfb-run -a -s "-screen 0 1440x1000x24" \
    "$root/scripts/with-private-keyring.sh" "$0" --inside
  exit $?
fi
scratch="${SCRATCH:?}"
prefix="$scratch/prefix"
program="$prefix/bin/quenby"
desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

# --- The installed files ------------------------------------------------------------------------
[ -x "$program" ] || fail "no program at bin/quenby"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "the AppStream data does not validate"; }

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = quenby ] || fail "the desktop entry starts $(entry Exec), not quenby"
[ "$(entry Icon)" = "$app_id" ] || fail "the desktop entry's icon is $(entry Icon)"
[ "$(entry StartupWMClass)" = "$app_id" ] || fail "StartupWMClass is $(entry StartupWMClass)"
[ "$(entry Comment)" = "A calm, private journaling app." ] || fail "comment: $(entry Comment)"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream data does not name the desktop entry"

for size in 16 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
done

# --- The command line ---------------------------------------------------------------------------
version="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")"
[ -n "$version" ] || fail "the AppStream data names no release"
[ "$("$program" --version)" = "Quenby $version" ] || fail "--version says: $("$program" --version)"
help="$("$program" --help)"
for option in --serve --port --version --help; do
  grep -q -- "$option" <<<"$help" || fail "--help does not list $option"
done
status=0
"$program" --frobnicate >/dev/null 2>"$scratch/bad.err" || status=$?
if [ "$status" != 2 ] || ! grep -q usage "$scratch/bad.err"; then
  fail "an unknown option gave status $status"
fi

# --- Serve mode from the prefix -----------------------------------------------------------------
# The installed program carries its interface: it serves the start page and answers a command.
XDG_DATA_HOME="$scratch/serve-data" "$program" --serve >"$scratch/serve.out" 2>"$scratch/serve.err" &
serve_pid=$!
url="$(wait_for_serve_url "$scratch/serve.out" "$serve_pid")" ||
  { cat "$scratch/serve.err" >&2; fail "serve mode printed no address"; }
node - "$url" <<'JS' || { kill "$serve_pid"; fail "serve mode from the prefix did not answer"; }
const url = new URL(process.argv[2]);
const token = new URLSearchParams(url.hash.slice(1)).get('token');
const page = await fetch(new URL('/desktop.html', url.origin));
const html = await page.text();
if (page.status !== 200 || !html.includes('Opening Quenby')) throw new Error(`page: ${page.status}`);
const answer = await fetch(new URL('/ipc/quenby_read_storage_values', url.origin), {
  method: 'POST',
  headers: { 'Content-Type': 'application/json', 'X-Quenby-Token': token },
  body: JSON.stringify({ keys: [] }),
});
const body = await answer.text();
if (answer.status !== 200 || body !== '{}') throw new Error(`command: ${answer.status} ${body}`);
JS
kill -TERM "$serve_pid"
wait "$serve_pid" || fail "serve mode did not stop cleanly"

# --- The window: its class and icon match the desktop entry ----------------------------------
XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
  XDG_DATA_HOME="$scratch/window-data" QUENBY_REPORT_FIRST_SCREEN=1 \
  "$program" >/dev/null 2>"$scratch/window.err" &
window_pid=$!
for _ in $(seq 1 600); do
  grep -qa '^QUENBY_FIRST_SCREEN ' "$scratch/window.err" && break
  kill -0 "$window_pid" 2>/dev/null || { cat "$scratch/window.err" >&2; fail "the window ended"; }
  sleep 0.1
done
grep -qa '^QUENBY_FIRST_SCREEN ' "$scratch/window.err" || fail "no first screen within 60 s"
window=""
for id in $(xwininfo -root -tree | awk '/"Quenby"/ {print $1}'); do
  if xprop -id "$id" WM_CLASS 2>/dev/null | grep -q "\"$app_id\", \"$app_id\""; then
    window="$id"
    break
  fi
done
[ -n "$window" ] || { xwininfo -root -tree | grep Quenby >&2; fail "no window of class $app_id"; }
# An icon from the theme comes in the theme's sizes; the embedded picture would be one size.
icons="$(xprop -id "$window" _NET_WM_ICON | grep -c 'Icon (' || true)"
((icons > 1)) || fail "the window's icon is not the installed theme icon ($icons sizes)"
kill -TERM "$window_pid"
wait "$window_pid" || fail "the window did not close cleanly"

# --- The Debian package -------------------------------------------------------------------------
package="$("$root/scripts/package.sh" --build-dir "$build" --output "$scratch/package" | tail -n 1)"
[ -f "$package" ] || fail "no package was made"
# The same files as the install, under /usr.
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$scratch/installed"
dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort >"$scratch/packaged"
diff -u "$scratch/installed" "$scratch/packaged" || fail "the package holds other files than the install"
depends="$(dpkg-deb -f "$package" Depends)"
echo "package: $(basename "$package"); Depends: $depends"
# Every library the program links comes from a package the Depends line names.
names="$(tr ',|' '\n' <<<"$depends" | awk '{print $1}')"
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  owner="$(dpkg -S "*/$soname" 2>/dev/null | head -n 1 | cut -d: -f1)"
  [ -n "$owner" ] || fail "no installed package holds $soname"
  grep -qx "$owner" <<<"$names" || fail "the package does not depend on $owner (for $soname)"
done
grep -qx xdg-utils <<<"$names" || fail "the package does not depend on xdg-utils (link opening)"
echo "install test passed"
