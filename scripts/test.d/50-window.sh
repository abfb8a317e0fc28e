#!/usr/bin/env bash
# The real window under Xvfb, in a private D-Bus session with its own keyring and data folder:
# starts Quenby, waits until the interface replaced the boot screen, checks the window and a
# screenshot, closes it (SIGTERM takes the close button's road) and starts it again to see that
# the web view's local storage persisted. Screenshots land in build/window-test/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="${QUENBY_BIN:-$root/build/default/quenby}"
shots="$root/build/window-test"
mkdir -p "$shots"

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1440x1000x24" \
    "$root/scripts/with-private-keyring.sh" "$0" --inside
fi

fail() {
  echo "window test: $*" >&2
  exit 1
}

# Starts the program, waits for its first-screen report and leaves it in $report; the process
# id is in $pid.
start_window() {
  local log="$1"
  QUENBY_REPORT_FIRST_SCREEN=1 "$program" >"$log.out" 2>"$log" &
  pid=$!
  report=""
  for _ in $(seq 1 600); do
    report="$(grep -a '^QUENBY_FIRST_SCREEN ' "$log" | head -n 1 | cut -d' ' -f2- || true)"
    [ -n "$report" ] && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fail "the program ended before its first screen"; }
    sleep 0.1
  done
  cat "$log" >&2
  fail "no first screen within 60 s"
}

field() { node -e 'const r = JSON.parse(process.argv[1]); console.log(r[process.argv[2]]);' "$report" "$1"; }

close_window() {
  kill -TERM "$pid"
  local status=0
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the window did not close within 20 s"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# --- First start on an empty data folder -------------------------------------------------------
start_window "$shots/first.log"
echo "first screen: $report"
[ "$(field inlineScript)" = "blocked" ] || fail "an inline script ran despite the page's policy"
[ "$(field probeRuns)" = "1" ] || fail "expected a fresh web view storage"
text="$(field text)"
case "$text" in
  *"could not finish opening"*) fail "the start-up failure page replaced the boot screen: $text" ;;
esac

# The window: titled Quenby, 1280 by 860, centred on the 1440 by 1000 screen.
# The top-level window titled Quenby; GTK keeps a few small helper windows of the same name.
read -r width height x y < <(xwininfo -root -tree | awk '
  /"Quenby"/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-]/ && $(i + 1) ~ /^[+-]/) {
      split($i, size, /[x+-]/); split(substr($(i + 1), 2), at, /[+-]/)
      if (size[1] * size[2] > best) { best = size[1] * size[2]; line = size[1] " " size[2] " " at[1] " " at[2] }
    }
  }
  END { print line }')
echo "window: ${width}x${height} at $x,$y"
[ "$width" = 1280 ] && [ "$height" = 860 ] || fail "window is ${width}x${height}, not 1280x860"
[ "$x" = 80 ] && [ "$y" = 70 ] || fail "window at $x,$y is not centred"

# The screenshot: the dark boot screen (#11121a) is gone from the window.
sleep 0.3
import -window root "$shots/first-screen.png"
boot_share="$(convert "$shots/first-screen.png" -crop "${width}x${height}+${x}+${y}" +repage \
  -fuzz 6% -fill '#ff0000' -opaque '#11121a' -fuzz 0 -fill black +opaque '#ff0000' \
  -fill white -opaque '#ff0000' -format '%[fx:mean]' info:)"
echo "share of boot-screen colour in the window: $boot_share"
awk -v share="$boot_share" 'BEGIN { exit !(share < 0.5) }' || fail "the boot screen is still showing"
close_window

# --- Second start: the web view's local storage is still there ---------------------------------
start_window "$shots/second.log"
echo "second start: $report"
[ "$(field probeRuns)" = "2" ] || fail "the web view's local storage did not persist"
import -window root "$shots/second-screen.png"
close_window
[ -d "$XDG_DATA_HOME/com.wrenfield.quenby/webview" ] || fail "no web view data in the app's data folder"
echo "window test passed"
