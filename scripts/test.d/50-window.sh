#!/usr/bin/env bash
# The real window under Xvfb, in a private D-Bus session with a new keyring and an empty data
# folder, as a new user starts: starts Quenby, waits until the interface replaced the boot
# screen, checks the window and a screenshot, visits the journal, closes it (SIGTERM takes the
# close button's road), adds an entry of over a megabyte with characters beyond ASCII through
# serve mode, and starts it again to see that the web view's local storage persisted
# and that the journal written at the first start opens from the vault: the sample entries are
# on screen and nothing fell back to the web view's own storage. The second start then saves an
# entry, and once the window is closed serve mode reads the list back from the vault. Screenshots
# land in build/window-test/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/support/serve-url.sh"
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
# id is in $pid. The page's console messages go to the log too (lines with CONSOLE).
start_window() {
  local log="$1"
  QUENBY_REPORT_FIRST_SCREEN=1 QUENBY_REPORT_ROUTE=/journal "$program" >"$log.out" 2>"$log" &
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

# Waits for the report of the journal route visited after the first screen; leaves it in $route.
wait_route() {
  local log="$1"
  route=""
  for _ in $(seq 1 300); do
    route="$(grep -a '^QUENBY_ROUTE_SCREEN ' "$log" | head -n 1 | cut -d' ' -f2- || true)"
    [ -n "$route" ] && return 0
    sleep 0.1
  done
  cat "$log" >&2
  fail "the journal route did not report within 30 s"
}

field() { node -e 'const r = JSON.parse(process.argv[1]); console.log(r[process.argv[2]]);' "$report" "$1"; }
route_field() {
  node -e 'const r = JSON.parse(process.argv[1]); const v = r[process.argv[2]]; console.log(typeof v === "string" ? v : JSON.stringify(v));' "$route" "$1"
}

# The journal opened from the vault: native storage, no alert, no fallback warning in the page's
# console, and the sample entries of the first start listed (they exist from the 2nd of a month).
check_journal_from_vault() {
  local log="$1"
  wait_route "$log"
  [ "$(route_field storage)" = "native" ] ||
    fail "the run fell back to the web view's storage: $(route_field storage) $(route_field alerts)"
  [ "$(route_field alerts)" = "[]" ] || fail "an alert is showing: $(route_field alerts)"
  if grep -aiE 'vault unavailable|fallback storage|could not unlock' "$log" "$log.out"; then
    fail "the interface logged a vault failure"
  fi
  if [ "$(date +%-d)" -ge 2 ]; then
    route_field text | grep -q 'A quiet morning' ||
      fail "the sample entries are not on the journal screen: $(route_field text | head -c 400)"
  fi
}

# Closes the window with SIGTERM, or with "button" as the close button does: the page is asked
# first (it may ask the user to stay) and lets the window go.
close_window() {
  if [ "${1:-}" = button ]; then
    local window
    window="$(xdotool search --onlyvisible --class com.wrenfield.quenby | head -n 1)"
    [ -n "$window" ] || fail "no visible Quenby window to close"
    "$shots/close-request" "$window" || fail "the close request could not be sent"
  else
    kill -TERM "$pid"
  fi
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
check_journal_from_vault "$shots/first.log"
echo "first start journal: storage $(route_field storage)"
close_window

# --- A long entry with characters beyond ASCII, added as the interface writes it ----------------
# Long texts reach the page in pieces (ASCII runs apart from the rest), so the next start must
# join them back exactly.
long_title='Café au lait — déjà vu 🌿'
saved_title='Saved from the window'
# Runs a script against serve mode on this data folder: `call(command, args)` and the node
# arguments after the script are at hand.
with_serve() {
  local script="$1"
  shift
  "$program" --serve >"$shots/serve.out" 2>"$shots/serve.err" &
  serve_pid=$!
  local url
  url="$(wait_for_serve_url "$shots/serve.out" "$serve_pid")" ||
    { cat "$shots/serve.err" >&2; fail "serve mode did not start"; }
  local status=0
  node --input-type=module -e '
    const url = new URL(process.argv[1]);
    const token = new URLSearchParams(url.hash.slice(1)).get("token") ?? "";
    globalThis.call = async (command, args) => {
      const response = await fetch(new URL("/ipc/" + command, url.origin), {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Quenby-Token": token },
        body: JSON.stringify(args),
      });
      if (!response.ok) throw new Error(command + ": " + response.status + " " + (await response.text()));
      return response.json();
    };
    // Over a megabyte, so the window reads it in pieces and writes it back in parts.
    globalThis.longBody = "<p>" + ("A long quiet paragraph. ".repeat(60) + "Naïve café, über 🌿 — ").repeat(900) + "</p>";
    await import("data:text/javascript," + encodeURIComponent(process.argv[2]));
  ' "$url" "$script" "$@" || status=$?
  kill -TERM "$serve_pid"
  wait "$serve_pid" || true
  return "$status"
}

with_serve '
  const key = "norv.entries.v1";
  const stored = await call("quenby_read_storage_values", { keys: [key] });
  const entries = JSON.parse(stored[key]);
  const now = new Date().toISOString();
  entries.push({ ...entries[0], id: "window-test-long", title: process.argv[3], date: now,
    createdAt: now, updatedAt: now, body: longBody });
  await call("quenby_write_storage_value", { key, value: JSON.stringify(entries) });
' "$long_title" || fail "could not add the long entry through serve mode"

# --- Second start: the web view's local storage is still there ---------------------------------
start_window "$shots/second.log"
echo "second start: $report"
[ "$(field probeRuns)" = "2" ] || fail "the web view's local storage did not persist"
check_journal_from_vault "$shots/second.log"
route_field text | grep -qF "$long_title" ||
  fail "the long entry's title did not come back whole: $(route_field text | head -c 400)"
echo "second start journal: storage $(route_field storage)"
import -window root "$shots/second-screen.png"

# Save Entry from the window: the list, now over a megabyte, goes to the vault in parts, with its
# text beside each command.
window="$(xdotool search --onlyvisible --class com.wrenfield.quenby | head -n 1)"
entries_file="$XDG_DATA_HOME/com.wrenfield.quenby/vault/bm9ydi5lbnRyaWVzLnYx.json"
before="$(stat -c %Y.%s "$entries_file")"
xdotool mousemove --window "$window" 30 205 click 1
sleep 2
xdotool mousemove --window "$window" 522 184 click 1
sleep 0.5
xdotool type --delay 40 "$saved_title"
sleep 1
xdotool mousemove --window "$window" 1196 34 click 1
for _ in $(seq 1 300); do
  [ "$(stat -c %Y.%s "$entries_file")" != "$before" ] && break
  sleep 0.1
done
[ "$(stat -c %Y.%s "$entries_file")" != "$before" ] || fail "Save Entry did not write the entry list"
sleep 1
import -window root "$shots/second-saved.png"
# A page without unsaved changes lets the close button end the program at once.
# shellcheck disable=SC2046  # pkg-config's flags are meant to split into words
gcc -O1 -o "$shots/close-request" "$root/scripts/support/close-request.c" $(pkg-config --cflags --libs x11)
close_window button
[ -d "$XDG_DATA_HOME/com.wrenfield.quenby/webview" ] || fail "no web view data in the app's data folder"

# After the window is gone, the vault holds the saved entry and the long one, byte for byte.
with_serve '
  const key = "norv.entries.v1";
  const entries = JSON.parse((await call("quenby_read_storage_values", { keys: [key] }))[key]);
  const long = entries.find((entry) => entry.id === "window-test-long");
  if (!long || long.title !== process.argv[3] || long.body !== longBody) throw new Error("the long entry changed");
  if (!entries.some((entry) => entry.title === process.argv[4])) throw new Error("the saved entry is missing");
' "$long_title" "$saved_title" || fail "the vault does not hold what the window saved"
echo "window test passed"
